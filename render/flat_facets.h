#pragma once
#include <array>
#include <vector>

#include "render/camera_view.h"
#include "render/scene_draw_list.h"

namespace eng::render {

// The meshes whose every facet shows one colour: those the fog does not reach (each
// corner nearer than its start) and those wholly in it. Drawn flat, their facets get the
// same colour as spread from the corners, which a software rasteriser does for less.
struct FlatFacets {
  std::array<size_t, SceneDrawList::kBatchCount> inBatch{};  // at the front of each opaque batch
  size_t worldVertices = 0;                                 // at the front of the world triangles
};

// Moves such instances to the front of their batch, and such world triangles to the
// front of the list, each keeping its order. `meshBounds` are each primitive kind's
// bounds (min, max); `fogStart` world units from the camera.
FlatFacets sortFlatFacets(SceneDrawList& list, const CameraView& view, float fogStart,
                          const std::array<std::array<Vec3, 2>, kPrimitiveKindCount>& meshBounds);
// The same with the caller's room for the smooth triangles, kept from frame to frame.
FlatFacets sortFlatFacets(SceneDrawList& list, const CameraView& view, float fogStart,
                          const std::array<std::array<Vec3, 2>, kPrimitiveKindCount>& meshBounds,
                          std::vector<WorldVertex>& smooth);

}  // namespace eng::render
