/*
 * Draws one frame of the 3D scene with OpenGL: opaque meshes, then shadows on the ground, then
 * translucent meshes, then particles. draw() gathers the scene into drawList_, lets the splitting
 * and sorting steps rework that list, and packs its mesh instances into one buffer, opaque batches
 * first and translucent ones after. The passes find their instances by offsets into that buffer,
 * so they must walk the list in the order it was packed. The pass order matters too: shadows
 * darken colours already written and rely on an alpha of 1 in the framebuffer, which the clear and
 * the opaque pass leave there.
 */
#include "render/scene_renderer.h"

#include <algorithm>
#include <iterator>

#include <glm/gtc/type_ptr.hpp>

#include "platform/scene/scene.h"
#include "render/blob_passes.h"
#include "render/covered_tops.h"
#include "render/shader_sources.h"

namespace eng::render {

namespace {

// Mesh attribute locations (see shaders::kMeshVertex).
constexpr GLuint kAttrPosition = 0, kAttrNormal = 1, kAttrModel = 2, kAttrColor = 6, kAttrFog = 7;
// The blob shadows sit just above the ground so the ground's own depth never hides them.
constexpr float kShadowHeight = 0.02f;

// Two triangles covering -1..1 on both axes. The instanced quad draws below pass 6 as their vertex
// count, which has to match these corners.
const float kQuadCorners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

// Returns an empty string on success, otherwise the name followed by the build error. `into` is
// replaced only when the build succeeds, and its former program is then deleted by the move
// assignment.
std::string build(ShaderProgram& into, GlFlavor flavor, const char* vs, const char* fs, const char* name) {
  auto r = buildShaderProgram(flavor, vs, fs);
  if (!r) return std::string(name) + " " + r.error();
  into = ShaderProgram(*r);
  return {};
}

// Points the bound VAO's `vec4s` instance attributes (from location 1, one after
// another) at the bound buffer, from `base` bytes on.
void pointQuadInstances(GLuint vec4s, GLsizei stride, size_t base) {
  // Each attribute is 16 bytes further on than the one before: with base 0, location 1 reads from
  // byte 0 and location 2 from byte 16.
  for (GLuint i = 1; i <= vec4s; ++i)
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + (i - 1) * 4 * sizeof(float)));
}

// A VAO drawing the quad's corners once per instance of `vec4s` attributes (from
// location 1, one after another) in a buffer of its own.
void makeQuadInstanceVao(GLuint corners, GLuint vec4s, GLsizei stride, GLuint& vao, GLuint& instances) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  // glVertexAttribPointer records the buffer bound at the moment of the call, so the corners must
  // be described before the instance buffer is bound below. Location 0 keeps the default divisor
  // of 0 and steps once per vertex.
  glBindBuffer(GL_ARRAY_BUFFER, corners);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &instances);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  for (GLuint i = 1; i <= vec4s; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  pointQuadInstances(vec4s, stride, 0);
}

// Two vec4s, the size of one ShadowBlob, for the cluster's outer blob and for each inner one it
// has room for. If kMaxInner were 3, this would give 8 attributes, at locations 1 to 8.
constexpr GLuint kClusterVec4s = 2 * (1 + BlobCluster::kMaxInner);

}  // namespace

SceneRenderer::CreateResult SceneRenderer::create(GlFlavor flavor, Log* log) {
  // The constructor is private, so make_unique cannot be used here. If init fails, the unique_ptr
  // destroys the half-built renderer; names not yet generated are still 0, which the GL delete
  // calls ignore.
  std::unique_ptr<SceneRenderer> r(new SceneRenderer());
  r->log_ = log;
  std::string error;
  if (!r->init(flavor, error)) return fail(std::move(error));
  return r;
}

bool SceneRenderer::init(GlFlavor flavor, std::string& error) {
  error.clear();
  struct Stage {
    ShaderProgram* program;
    const char* vs;
    const char* fs;
    const char* name;
  };
  const Stage stages[] = {
      {&meshProgram_, shaders::kMeshVertex, shaders::kMeshFragment, "mesh"},
      {&shadowProgram_, shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
      {&particleProgram_, shaders::kParticleVertex, shaders::kParticleFragment, "particle"},
  };
  for (auto& s : stages) {
    error = build(*s.program, flavor, s.vs, s.fs, s.name);
    if (!error.empty()) return false;
  }
  // The same mesh sources are built a second time with FLAT defined. The joined strings are
  // temporaries that live until the end of the whole call, so the c_str() pointers stay valid
  // while it compiles.
  const std::string flat = "#define FLAT\n";
  error = build(flatMeshProgram_, flavor, (flat + shaders::kMeshVertex).c_str(), (flat + shaders::kMeshFragment).c_str(),
                "flat mesh");
  if (!error.empty()) return false;
  // The array index is the number of inner blobs the shader handles. drawShadows picks the program
  // by the same index.
  for (size_t inner = 0; inner < std::size(shadowClusterPrograms_); ++inner) {
    const std::string define = "#define INNER " + std::to_string(inner) + "\n";
    error = build(shadowClusterPrograms_[inner], flavor, (define + shaders::kShadowClusterVertex).c_str(),
                  (define + shaders::kShadowClusterFragment).c_str(), "shadow cluster");
    if (!error.empty()) return false;
  }

  glGenBuffers(1, &instanceBuffer_);
  for (int k = 0; k < kPrimitiveKindCount; ++k) {
    const MeshData data = buildPrimitiveMesh(PrimitiveKind(k));
    // Kept for sortFlatFacets, which gets the bounds of each mesh kind on every frame.
    meshBounds_[size_t(k)] = {data.boundsMin, data.boundsMax};
    GpuMesh& m = meshes_[k];
    m.vertexCount = GLsizei(data.vertices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // Locations 2 to 5 are the four columns of the model matrix and 6 is the colour, all stepping
    // once per instance. They are only enabled here: their pointers depend on the batch, so
    // setInstanceAttributes must run before a draw with this VAO.
    for (GLuint i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(kAttrModel + i);
      glVertexAttribDivisor(kAttrModel + i, 1);
    }
  }

  // World triangles: the model attributes stay unbound, the identity (see drawWorldTriangles).
  glGenVertexArrays(1, &worldVao_);
  glBindVertexArray(worldVao_);
  glGenBuffers(1, &worldBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, worldBuffer_);
  const struct {
    GLuint location;
    GLint size;
    size_t offset;
  } worldAttributes[] = {{kAttrPosition, 3, offsetof(WorldVertex, position)},
                         {kAttrNormal, 3, offsetof(WorldVertex, normal)},
                         {kAttrColor, 4, offsetof(WorldVertex, color)},
                         {kAttrFog, 1, offsetof(WorldVertex, fog)}};
  for (const auto& a : worldAttributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(a.offset));
  }

  glGenBuffers(1, &quadCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kQuadCorners), kQuadCorners, GL_STATIC_DRAW);

  makeQuadInstanceVao(quadCorners_, 2, sizeof(ShadowBlob), shadowVao_, shadowBuffer_);
  makeQuadInstanceVao(quadCorners_, kClusterVec4s, sizeof(BlobCluster), shadowClusterVao_, shadowClusterBuffer_);

  // Particles go through the same two-vec4 layout as blobs: position with radius, then colour.
  // Adding or reordering fields in ParticleSprite would break that, hence the check.
  static_assert(offsetof(ParticleSprite, color) == 4 * sizeof(float) && sizeof(ParticleSprite) == 8 * sizeof(float));
  makeQuadInstanceVao(quadCorners_, 2, sizeof(ParticleSprite), particleVao_, particleBuffer_);

  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

// Needs the GL context to be current. The shader programs are freed after this body, when the
// ShaderProgram members are destroyed.
SceneRenderer::~SceneRenderer() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
  }
  GLuint buffers[] = {instanceBuffer_, quadCorners_, shadowBuffer_, shadowClusterBuffer_, particleBuffer_, worldBuffer_};
  glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
  GLuint arrays[] = {shadowVao_, shadowClusterVao_, particleVao_, worldVao_};
  glDeleteVertexArrays(GLsizei(std::size(arrays)), arrays);
}

// Changes the bound VAO and reads from the bound array buffer, so both must be set by the caller.
// An instance takes 80 bytes: for firstInstance 3 the matrix columns start at byte 240 and the
// colour at 304.
void SceneRenderer::setInstanceAttributes(size_t firstInstance) {
  // No base-instance draws in GL 3.3 / GLES 3.0: point the attributes at the batch instead.
  const size_t base = firstInstance * sizeof(MeshInstance);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kAttrModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
  glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
}

void SceneRenderer::clear(const CameraView& view) { clearTo(view, 1.0f); }

void SceneRenderer::clearTo(const CameraView& view, float alpha) {
  // The counters start again with each clear, so draw() must fill them in after calling this.
  stats_ = {};
  glViewport(0, 0, GLsizei(view.viewportSize.x), GLsizei(view.viewportSize.y));
  // glClear obeys the scissor box and the write masks. Left over from other drawing, they would
  // keep parts of the picture, or its depth or alpha, from being cleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(view.background.r, view.background.g, view.background.b, alpha);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::draw(const Scene& scene, const CameraView& view, std::span<const ParticleSprite> particles) {
  // Alpha starts at 1: the shadow pass keeps the light left under its blobs there.
  clearTo(view, 1.0f);

  // toLight points at the sun while the shadows want the way the light travels, hence the minus.
  // This overwrites any direction set through shadowSettings() on each draw.
  shadowSettings_.lightDirection = -lighting_.toLight;
  const ViewFrustum frustum = ViewFrustum::of(view.viewProjection);
  collectSceneDraws(scene, view, shadowSettings_, drawList_, unknownMeshes_, log_, &frustum);
  // Splitting comes before sorting because flat_ holds counts that describe the order of the list.
  // Anything that adds or moves opaque instances or world triangles after sortFlatFacets would
  // make the passes use the wrong shader for some of them.
  stats_.splitBoxes = splitCoveredTops(drawList_, view, lighting_.fogRange * view.farPlane);
  flat_ = sortFlatFacets(drawList_, view, lighting_.fogRange.x * view.farPlane, meshBounds_, smoothScratch_);

  upload_.clear();
  // Batches lie end to end in index order, then the translucent instances. With two batches of 3
  // and 2 instances, the translucent ones begin at 5, which is what opaqueCount() gives
  // drawTransparent.
  for (auto& batch : drawList_.opaque) upload_.insert(upload_.end(), batch.begin(), batch.end());
  for (auto& t : drawList_.transparent) upload_.push_back(t.instance);
  stats_.meshInstances = upload_.size();
  if (!upload_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(upload_.size() * sizeof(MeshInstance)), upload_.data(), GL_STREAM_DRAW);
  }

  drawMeshes(view);
  drawShadows(view);
  drawTransparent(view);
  drawParticles(view, particles);

  // Unbinds what the passes used and puts the masks back, so that drawing done after this does not
  // inherit blending, culling or a masked alpha channel.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
}

// Uniform values belong to one program, so this has to run for each program that draws meshes. It
// leaves `p` in use.
void SceneRenderer::setMeshUniforms(const CameraView& view, const ShaderProgram& p) {
  p.use();
  glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(p.uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
  const Vec3 toLight = glm::normalize(lighting_.toLight);
  glUniform3fv(p.uniform("uToLight"), 1, glm::value_ptr(toLight));
  glUniform3fv(p.uniform("uSunColor"), 1, glm::value_ptr(lighting_.sunColor));
  glUniform3fv(p.uniform("uSkyAmbient"), 1, glm::value_ptr(lighting_.skyAmbient));
  glUniform3fv(p.uniform("uGroundAmbient"), 1, glm::value_ptr(lighting_.groundAmbient));
  // With the default range and a far plane of 200, fog starts at a distance of 90 and is complete
  // at 200.
  const Vec2 fog = lighting_.fogRange * view.farPlane;
  glUniform2fv(p.uniform("uFogRange"), 1, glm::value_ptr(fog));
  glUniform3f(p.uniform("uFogColor"), view.background.r, view.background.g, view.background.b);
  // The meshes' VAOs leave the fog attribute unbound: fog from the distance.
  glVertexAttrib1f(kAttrFog, kFogByDistance);
}

void SceneRenderer::drawMeshes(const CameraView& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  // Opaque colours write alpha 1, what the clear left for the shadows: with every channel
  // written, a software rasteriser stores each pixel without reading it first.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  setMeshUniforms(view, meshProgram_);
  setMeshUniforms(view, flatMeshProgram_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Index in the instance buffer where the current batch starts. Empty batches take no room there,
  // so skipping them leaves it right.
  size_t first = 0;
  for (int b = 0; b < SceneDrawList::kBatchCount; ++b) {
    const auto& batch = drawList_.opaque[size_t(b)];
    if (batch.empty()) continue;
    // Undoes SceneDrawList::batchIndex: batch 5 is kind 2, mirrored.
    const GpuMesh& mesh = meshes_[b / 2];
    // Our meshes wind clockwise on screen when seen from outside (left-handed view);
    // a mirrored placement turns that around.
    glFrontFace((b % 2) ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    // sortFlatFacets places the instances that can use the flat shader at the front of their
    // batch. For a batch of 10 starting at 20 with 4 flat ones, instances 20 to 23 use the flat
    // program and 24 to 29 the full one.
    const size_t flat = flat_.inBatch[size_t(b)];
    drawInstances(mesh, first, flat, flatMeshProgram_);
    drawInstances(mesh, first + flat, batch.size() - flat, meshProgram_);
    first += batch.size();
  }
  drawWorldTriangles();
}

void SceneRenderer::drawInstances(const GpuMesh& mesh, size_t first, size_t count, const ShaderProgram& p) {
  if (count == 0) return;
  p.use();
  setInstanceAttributes(first);
  glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, GLsizei(count));
  ++stats_.drawCalls;
}

void SceneRenderer::drawWorldTriangles() {
  const auto& vertices = drawList_.worldTriangles;
  if (vertices.empty()) return;
  // The last batch drawn may have been a mirrored one, which leaves the winding at GL_CCW.
  glFrontFace(GL_CW);
  glBindVertexArray(worldVao_);
  glBindBuffer(GL_ARRAY_BUFFER, worldBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(WorldVertex)), vertices.data(), GL_STREAM_DRAW);
  // An attribute whose array is disabled reads one current value for all vertices. Setting the
  // four columns to unit vectors makes the model matrix the identity, which suits vertices already
  // placed in the world.
  for (GLuint i = 0; i < 4; ++i) {
    Vec4 column(0.0f);
    column[int(i)] = 1.0f;
    glVertexAttrib4fv(kAttrModel + i, glm::value_ptr(column));
  }
  // The flat ones first (sortFlatFacets put them there).
  const size_t flat = std::min(flat_.worldVertices, vertices.size());
  if (flat > 0) {
    flatMeshProgram_.use();
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(flat));
    ++stats_.drawCalls;
  }
  if (flat < vertices.size()) {
    meshProgram_.use();
    glDrawArrays(GL_TRIANGLES, GLint(flat), GLsizei(vertices.size() - flat));
    ++stats_.drawCalls;
  }
  // Back to the fog value the meshes read.
  glVertexAttrib1f(kAttrFog, kFogByDistance);
}

void SceneRenderer::drawShadows(const CameraView& view) {
  stats_.shadowBlobs = drawList_.shadows.size();
  if (drawList_.shadows.empty()) return;
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Blobs are tested against the scene's depth but write none, so overlapping blobs cannot hide
  // one another.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the quads toward the viewer, on top of the small lift of kShadowHeight,
  // so they win the depth test against the ground at distances where depth precision is coarse.
  glPolygonOffset(-1.0f, -4.0f);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  sortBlobPasses(drawList_.shadows, blobPasses_);
  stats_.stackedShadowBlobs = blobPasses_.stacked.size();

  if (!blobPasses_.single.empty()) {
    // Colour × the light left; alpha stays 1. Each count of inner blobs has its shader.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // The result is the colour already there times the shader's alpha: a pixel of 0.5 under an
    // alpha of 0.7 becomes 0.35.
    glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
    glBindVertexArray(shadowClusterVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowClusterBuffer_);
    const auto& clusters = blobPasses_.single;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(clusters.size() * sizeof(BlobCluster)), clusters.data(), GL_STREAM_DRAW);
    size_t first = 0;
    for (size_t inner = 0; inner < std::size(shadowClusterPrograms_); ++inner) {
      // The clusters lie in the buffer ordered by their number of inner blobs, so `first` moves on
      // by each count. With counts of 4 and 2, the second draw reads from cluster 4.
      const size_t count = blobPasses_.singlesByInner[inner];
      if (count == 0) continue;
      const ShaderProgram& p = shadowClusterPrograms_[inner];
      p.use();
      glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
      glUniform1f(p.uniform("uGroundHeight"), kShadowHeight);
      pointQuadInstances(kClusterVec4s, sizeof(BlobCluster), first * sizeof(BlobCluster));
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(count));
      ++stats_.drawCalls;
      first += count;
    }
  }

  // Multiplying overlapping blobs one after another would darken their overlap too much: 0.6 and
  // 0.8 would leave 0.48 of the light. These two passes leave 0.6, the darker of the two.
  if (!blobPasses_.stacked.empty()) {
    shadowProgram_.use();
    glUniformMatrix4fv(shadowProgram_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform1f(shadowProgram_.uniform("uGroundHeight"), kShadowHeight);
    const GLint apply = shadowProgram_.uniform("uApply");
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    const auto& stacked = blobPasses_.stacked;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stacked.size() * sizeof(ShadowBlob)), stacked.data(), GL_STREAM_DRAW);
    const auto count = GLsizei(stacked.size());
    // 1: alpha = the least light any blob leaves at the pixel.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    // GL_MIN ignores the blend factors, so alpha becomes the smaller of the stored and the new
    // value. It needs the stored alpha to start at 1.
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MIN);
    glBlendFunc(GL_ONE, GL_ONE);
    glUniform1f(apply, 0.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    // 2: colour × alpha, alpha back to 1; the second blob over a pixel finds 1 and leaves it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_ZERO, GL_DST_ALPHA, GL_ONE, GL_ZERO);
    glUniform1f(apply, 1.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    stats_.drawCalls += 2;
  }

  // The later passes do not touch the polygon offset, so leaving it on would pull their triangles
  // toward the viewer as well.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::drawTransparent(const CameraView& view) {
  const auto& items = drawList_.transparent;
  if (items.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Translucent meshes are hidden by opaque ones but do not hide each other; their far-to-near
  // order in the list does that work instead.
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  setMeshUniforms(view, meshProgram_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t base = drawList_.opaqueCount();
  // Far to near; neighbours of the same mesh go in one call.
  for (size_t i = 0; i < items.size();) {
    // Only neighbours are joined, because gathering equal meshes from further along would break
    // the depth order. Kinds A, A, B, A take three calls: the first two together, then one each.
    size_t j = i + 1;
    while (j < items.size() && items[j].kind == items[i].kind && items[j].mirrored == items[i].mirrored) ++j;
    const GpuMesh& mesh = meshes_[int(items[i].kind)];
    glFrontFace(items[i].mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    setInstanceAttributes(base + i);
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, GLsizei(j - i));
    ++stats_.drawCalls;
    i = j;
  }
  glDepthMask(GL_TRUE);
}

// Sprites are blended in the order the caller gives them; nothing here sorts them by depth. The
// span is copied into the buffer during the call and need not outlive it.
void SceneRenderer::drawParticles(const CameraView& view, std::span<const ParticleSprite> particles) {
  stats_.particles = particles.size();
  if (particles.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  particleProgram_.use();
  glUniformMatrix4fv(particleProgram_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  // In the left-handed view, up × forward points right: (0,1,0) × (0,0,1) gives (1,0,0). The
  // shader gets this and the up vector to turn the sprites toward the camera.
  const Vec3 right = glm::normalize(glm::cross(view.up, view.forward));
  glUniform3fv(particleProgram_.uniform("uCameraRight"), 1, glm::value_ptr(right));
  glUniform3fv(particleProgram_.uniform("uCameraUp"), 1, glm::value_ptr(view.up));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particles.size() * sizeof(ParticleSprite)), particles.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(particles.size()));
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

}  // namespace eng::render
