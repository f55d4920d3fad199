#pragma once
#include "render/gl_flavor.h"

struct ImDrawData;

namespace eng::render {

// Dear ImGui's renderer for whichever kind of context the window has. The ImGui context
// itself belongs to the caller (UiFrame).
class ImGuiGlBackend {
 public:
  explicit ImGuiGlBackend(GlFlavor flavor) : flavor_(flavor) {}
  ~ImGuiGlBackend() { shutdown(); }
  ImGuiGlBackend(const ImGuiGlBackend&) = delete;
  ImGuiGlBackend& operator=(const ImGuiGlBackend&) = delete;

  [[nodiscard]] bool init();
  void newFrame();
  void render(ImDrawData* data);
  void shutdown();

 private:
  GlFlavor flavor_;
  bool live_ = false;
};

}  // namespace eng::render
