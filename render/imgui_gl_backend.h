#pragma once
#include <span>

#include "platform/base/math.h"
#include "render/gl_api.h"
#include "render/gl_flavor.h"
#include "render/shader_program.h"

struct ImDrawData;
struct ImDrawList;

namespace eng::render {

// Renders Dear ImGui's draw data with the same GL code for a desktop and an ES context.
// Commands whose texture is solidFillTexture() are filled with their vertex colours
// alone: a software rasteriser pays more for the texture lookup than for the rest of a
// UI pixel, and the wide insides of the UI's panels and discs need none.
// The ImGui context itself belongs to the caller (UiFrame).
class ImGuiGlBackend {
 public:
  explicit ImGuiGlBackend(GlFlavor flavor) : flavor_(flavor) {}
  ~ImGuiGlBackend() { shutdown(); }
  ImGuiGlBackend(const ImGuiGlBackend&) = delete;
  ImGuiGlBackend& operator=(const ImGuiGlBackend&) = delete;

  // Needs the current ImGui context's font atlas built; makes its texture.
  [[nodiscard]] bool init();
  void render(ImDrawData* data);
  // One list of `displaySize` pixels over what is drawn, each vertex tested at its depth
  // in `vertexDepth` (clip space -1..1, one for each of the list's vertices) against the
  // depth buffer, which it leaves as it is.
  void renderDepthTested(const ImDrawList& list, std::span<const float> vertexDepth, Vec2 displaySize);
  void shutdown();

 private:
  // The UI's state, with the projection of `displaySize` pixels from `displayPos` on.
  void beginState(Vec2 displayPos, Vec2 displaySize, Vec2 framebufferSize, bool depthTested);
  void endState();
  void drawList(const ImDrawList& list, const float* vertexDepth, Vec2 clipOffset, Vec2 clipScale,
                float framebufferHeight);
  void setVertexLayout(size_t firstVertex, bool withDepth);

  GlFlavor flavor_;
  bool live_ = false;
  // By [depth tested][solid fill].
  ShaderProgram programs_[2][2];
  bool depthTested_ = false;
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint depths_ = 0;
  GLuint indices_ = 0;
  GLuint fontTexture_ = 0;
};

}  // namespace eng::render
