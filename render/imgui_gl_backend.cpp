#include "render/imgui_gl_backend.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "render/imgui_gles3_backend.h"

namespace eng::render {

bool ImGuiGlBackend::init() {
  if (live_) return true;
  live_ = flavor_ == GlFlavor::Es ? ImGuiGles3_Init("#version 300 es") : ImGui_ImplOpenGL3_Init("#version 330 core");
  return live_;
}

void ImGuiGlBackend::newFrame() {
  if (flavor_ == GlFlavor::Es)
    ImGuiGles3_NewFrame();
  else
    ImGui_ImplOpenGL3_NewFrame();
}

void ImGuiGlBackend::render(ImDrawData* data) {
  if (flavor_ == GlFlavor::Es)
    ImGuiGles3_RenderDrawData(data);
  else
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void ImGuiGlBackend::shutdown() {
  if (!live_) return;
  if (flavor_ == GlFlavor::Es)
    ImGuiGles3_Shutdown();
  else
    ImGui_ImplOpenGL3_Shutdown();
  live_ = false;
}

}  // namespace eng::render
