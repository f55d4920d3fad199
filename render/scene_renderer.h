#pragma once
#include <array>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/base/result.h"
#include "render/blob_passes.h"
#include "render/camera_view.h"
#include "render/flat_facets.h"
#include "render/gl_api.h"
#include "render/gl_flavor.h"
#include "render/scene_draw_list.h"
#include "render/shader_program.h"

namespace eng {
class Scene;
class Log;
}

namespace eng::render {

// The sun and the sky: one directional light, a sky/ground ambient and distance fog
// toward the camera's background colour.
struct SceneLighting {
  Vec3 toLight = glm::normalize(Vec3(0.35f, 1.0f, -0.45f));  // toward the sun
  Vec3 sunColor{0.58f, 0.55f, 0.48f};
  Vec3 skyAmbient{0.66f, 0.70f, 0.76f};
  Vec3 groundAmbient{0.50f, 0.48f, 0.46f};
  // Fractions of the camera's far plane: clear until the first, the sky's colour at the
  // second, so the far edge of the world fades out instead of being cut.
  Vec2 fogRange{0.45f, 1.0f};
};

// One round sprite of a particle burst.
struct ParticleSprite {
  Vec3 position;
  float radius;  // world units
  Color color;
};

struct SceneFrameStats {
  size_t meshInstances = 0;
  size_t drawCalls = 0;
  size_t shadowBlobs = 0;
  size_t stackedShadowBlobs = 0;  // of those, overlapping others: drawn in two passes
  size_t particles = 0;
  size_t splitBoxes = 0;  // boxes drawn as their sides and the uncovered pieces of their top
};

// Draws the 3D part of a frame: meshes, blob shadows, particles. Needs a current GL
// context of the flavor it was made for; every GL object it makes is its own.
class SceneRenderer {
 public:
  using CreateResult = Result<std::unique_ptr<SceneRenderer>>;
  // `log` (may be null) hears of content the renderer cannot draw; it must outlive the renderer.
  static CreateResult create(GlFlavor flavor, Log* log);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears to the camera's background and draws the scene into the bound framebuffer
  // of `viewportSize` pixels. Without a camera only the clear happens.
  void draw(const Scene& scene, const CameraView& view, std::span<const ParticleSprite> particles = {});
  // Only the clear, to the view's background, opaque.
  void clear(const CameraView& view);

  SceneLighting& lighting() { return lighting_; }
  ShadowSettings& shadowSettings() { return shadowSettings_; }
  const SceneFrameStats& stats() const { return stats_; }
  const SceneDrawList& lastDrawList() const { return drawList_; }

 private:
  SceneRenderer() = default;
  bool init(GlFlavor flavor, std::string& error);
  void clearTo(const CameraView& view, float alpha);
  void setInstanceAttributes(size_t firstInstance);
  void drawMeshes(const CameraView& view);
  void drawWorldTriangles();
  void drawShadows(const CameraView& view);
  void drawTransparent(const CameraView& view);
  void drawParticles(const CameraView& view, std::span<const ParticleSprite> particles);
  void setMeshUniforms(const CameraView& view, const ShaderProgram& p);

  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLsizei vertexCount = 0;
  };
  // Draws `count` instances from `first` of the uploaded ones with the mesh's VAO.
  void drawInstances(const GpuMesh& mesh, size_t first, size_t count, const ShaderProgram& p);
  GpuMesh meshes_[kPrimitiveKindCount];
  GLuint instanceBuffer_ = 0;
  GLuint quadCorners_ = 0;
  GLuint shadowVao_ = 0;
  GLuint shadowBuffer_ = 0;
  GLuint worldVao_ = 0;
  GLuint worldBuffer_ = 0;
  GLuint shadowClusterVao_ = 0;
  GLuint shadowClusterBuffer_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleBuffer_ = 0;
  ShaderProgram meshProgram_;
  ShaderProgram flatMeshProgram_;  // for facets of one colour (flat_facets.h)
  ShaderProgram shadowProgram_;
  ShaderProgram shadowClusterPrograms_[1 + BlobCluster::kMaxInner];  // by the count of inner blobs
  ShaderProgram particleProgram_;

  SceneLighting lighting_;
  ShadowSettings shadowSettings_;
  SceneDrawList drawList_;
  FlatFacets flat_;
  std::array<std::array<Vec3, 2>, kPrimitiveKindCount> meshBounds_{};
  std::vector<MeshInstance> upload_;
  std::vector<WorldVertex> smoothScratch_;  // sortFlatFacets' room, kept between frames
  BlobPasses blobPasses_;
  std::unordered_set<std::string> unknownMeshes_;
  SceneFrameStats stats_;
  Log* log_ = nullptr;
};

}  // namespace eng::render
