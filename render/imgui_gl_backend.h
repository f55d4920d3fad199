#pragma once
#include "render/gl_api.h"
#include "render/gl_flavor.h"
#include "render/shader_program.h"

struct ImDrawData;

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
  void shutdown();

 private:
  void setVertexLayout(size_t firstVertex);

  GlFlavor flavor_;
  bool live_ = false;
  ShaderProgram textured_;
  ShaderProgram solid_;
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
  GLuint fontTexture_ = 0;
};

}  // namespace eng::render
