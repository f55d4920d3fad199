#pragma once
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/base/math.h"
#include "render/camera_view.h"
#include "render/primitive_mesh.h"

namespace eng {
class Scene;
class Log;
}

namespace eng::render {

// One mesh drawn once: the GPU's per-instance attributes, 20 floats.
struct MeshInstance {
  Mat4 model{1.0f};
  Color color;
};
// An opaque instance whose alpha is this is drawn wholly in the fog, wherever its
// corners are (the pieces of a box that was wholly in it; see covered_tops.h). Scene
// colours never reach it: an opaque instance's alpha is capped at 1.
inline constexpr float kWhollyFoggedAlpha = 2.0f;
// Whether an alpha carries that mark (anything above halfway from opaque to it).
inline constexpr bool whollyFogged(float alpha) { return alpha > 0.5f * (1.0f + kWhollyFoggedAlpha); }
static_assert(sizeof(MeshInstance) == 20 * sizeof(float));

// A soft dark ellipse on the ground (y = 0) under a shadow caster. The axes are
// half-extents in world units on the ground plane.
// Laid out as the shadow shader's two attributes: (centre, strength, squareness), (axes).
struct ShadowBlob {
  Vec2 centre{0, 0};     // world x, z
  float strength = 0;    // 0..1, darkest at the centre
  float squareness = 0;  // 0 round, 1 a rounded rectangle (boxes)
  Vec2 axisA{1, 0};
  Vec2 axisB{0, 1};
};
static_assert(sizeof(ShadowBlob) == 8 * sizeof(float));

// A vertex of a triangle already placed in the world, carrying the fog the shader gives
// it (kFogByDistance: the shader takes it from the distance, as for any mesh).
// Laid out as the mesh shader's position, normal, colour and fog attributes.
struct WorldVertex {
  Vec3 position;
  Vec3 normal;
  Color color;
  float fog;
};
inline constexpr float kFogByDistance = -1.0f;
static_assert(sizeof(WorldVertex) == 11 * sizeof(float));

struct TransparentInstance {
  PrimitiveKind kind;
  bool mirrored;
  float depth;  // along the view axis: drawn far to near
  MeshInstance instance;
};

// Everything of a scene that the 3D pass draws, grouped for instancing: one batch per
// mesh and facing (mirrored placements wind the other way), each instance with its own
// colour. Translucent colours are kept apart and sorted.
struct SceneDrawList {
  static constexpr int kBatchCount = kPrimitiveKindCount * 2;
  static int batchIndex(PrimitiveKind kind, bool mirrored) { return int(kind) * 2 + (mirrored ? 1 : 0); }

  std::array<std::vector<MeshInstance>, kBatchCount> opaque;
  std::vector<TransparentInstance> transparent;
  std::vector<ShadowBlob> shadows;
  // Opaque triangles in world space (three vertices each), drawn after the batches.
  std::vector<WorldVertex> worldTriangles;

  void clear();
  size_t opaqueCount() const;
};

// How blobs are cast: light direction (where the light travels) and falloff.
struct ShadowSettings {
  Vec3 lightDirection{-0.35f, -1.0f, 0.45f};
  float strength = 0.5f;
  // Blobs fade out as the caster's bottom rises above the ground: gone at
  // fadeHeightFactor × the caster's half-size + fadeHeightBase (world units).
  float fadeHeightFactor = 4.0f;
  float fadeHeightBase = 2.0f;
  // A caster this flat, lying on the ground, throws nothing (tiles, paths, ground boxes).
  float flatHeight = 0.2f;
};

// The six planes of what a view sees (normals inward, unit length).
struct ViewFrustum {
  std::array<Vec4, 6> planes;
  static ViewFrustum of(const Mat4& viewProjection);
  // Whether a sphere may show: false only when it lies wholly outside one plane.
  bool mayShow(Vec3 centre, float radius) const;
};

// Walks the active MeshRenderers in scene order. Unknown mesh names are logged once
// each (in `unknownMeshes`) and skipped. With `cull`, meshes wholly outside it are left
// out (their blob shadows stay: a caster out of the picture may throw one into it).
void collectSceneDraws(const Scene& scene, const CameraView& view, const ShadowSettings& shadows,
                       SceneDrawList& out, std::unordered_set<std::string>& unknownMeshes, Log* log,
                       const ViewFrustum* cull = nullptr);

}  // namespace eng::render
