#include "render/flat_facets.h"

#include <algorithm>

namespace eng::render {

namespace {

// The shader's fog is 0 up to the start; a point this much nearer is surely clear of it,
// whatever the rounding of its distance on the way.
constexpr float kMarginShare = 1e-3f;

bool clearOfFog(const CameraView& view, Vec3 p, float fogStart) {
  return glm::length(p - view.position) < fogStart * (1.0f - kMarginShare);
}

bool flatInstance(const MeshInstance& m, const std::array<Vec3, 2>& bounds, const CameraView& view, float fogStart) {
  if (whollyFogged(m.color.a)) return true;  // every corner in the fog
  // The farthest point of a box is one of its corners.
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local((corner & 1 ? bounds[1] : bounds[0]).x, (corner & 2 ? bounds[1] : bounds[0]).y,
                     (corner & 4 ? bounds[1] : bounds[0]).z);
    if (!clearOfFog(view, Vec3(m.model * Vec4(local, 1.0f)), fogStart)) return false;
  }
  return true;
}

// The fog the shader gives a world vertex, as its source has it: carried, else wholly
// fogged, else by distance; below 0 where that is not surely 0.
float shaderFog(const WorldVertex& v, const CameraView& view, float fogStart) {
  if (v.fog >= 0.0f) return v.fog;
  if (whollyFogged(v.color.a)) return 1.0f;
  return clearOfFog(view, v.position, fogStart) ? 0.0f : -1.0f;
}

// Whether the shader gives the three corners one fog (their colour is the box's, one for all).
bool flatTriangle(const WorldVertex* v, const CameraView& view, float fogStart) {
  const float fog = shaderFog(v[0], view, fogStart);
  return fog >= 0.0f && shaderFog(v[1], view, fogStart) == fog && shaderFog(v[2], view, fogStart) == fog &&
         v[1].color == v[0].color && v[2].color == v[0].color && v[1].normal == v[0].normal &&
         v[2].normal == v[0].normal;
}

}  // namespace

FlatFacets sortFlatFacets(SceneDrawList& list, const CameraView& view, float fogStart,
                          const std::array<std::array<Vec3, 2>, kPrimitiveKindCount>& meshBounds) {
  std::vector<WorldVertex> smooth;
  return sortFlatFacets(list, view, fogStart, meshBounds, smooth);
}

FlatFacets sortFlatFacets(SceneDrawList& list, const CameraView& view, float fogStart,
                          const std::array<std::array<Vec3, 2>, kPrimitiveKindCount>& meshBounds,
                          std::vector<WorldVertex>& smooth) {
  FlatFacets out;
  for (int b = 0; b < SceneDrawList::kBatchCount; ++b) {
    auto& batch = list.opaque[size_t(b)];
    const auto& bounds = meshBounds[size_t(b / 2)];
    const auto flatEnd = std::stable_partition(
        batch.begin(), batch.end(), [&](const MeshInstance& m) { return flatInstance(m, bounds, view, fogStart); });
    out.inBatch[size_t(b)] = size_t(flatEnd - batch.begin());
  }

  // Whole triangles, three vertices each, move together.
  auto& vertices = list.worldTriangles;
  smooth.clear();
  size_t kept = 0;
  for (size_t t = 0; t + 3 <= vertices.size(); t += 3) {
    if (flatTriangle(&vertices[t], view, fogStart)) {
      std::copy_n(vertices.begin() + std::ptrdiff_t(t), 3, vertices.begin() + std::ptrdiff_t(kept));
      kept += 3;
    } else {
      smooth.insert(smooth.end(), vertices.begin() + std::ptrdiff_t(t), vertices.begin() + std::ptrdiff_t(t + 3));
    }
  }
  vertices.resize(kept);
  vertices.insert(vertices.end(), smooth.begin(), smooth.end());
  out.worldVertices = kept;
  return out;
}

}  // namespace eng::render
