/*
 * Owns the ImGui context from creation to destruction and runs one frame at a time: begin() opens
 * it, callers draw on the foreground list, and end() renders it. Each entry point that may follow
 * other ImGui use makes its own context current first.
 */
#include "render/ui_frame.h"

#include <imgui.h>

#include <algorithm>

namespace eng::render {

UiFrame::CreateResult UiFrame::create(GlFlavor flavor) {
  std::unique_ptr<UiFrame> f(new UiFrame(flavor));
  IMGUI_CHECKVERSION();
  f->context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(f->context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  io.LogFilename = nullptr;
  std::string error;
  f->shapes_.reserve(*io.Fonts);
  // Returning here destroys the frame, so the destructor calls the backend's shutdown() although
  // init() has not run.
  if (!f->fonts_.load(*io.Fonts, error)) return fail(std::move(error));
  f->shapes_.bake(*io.Fonts);
  if (!f->backend_.init()) return fail("the UI renderer did not start (its shaders or the font texture)");
  return f;
}

UiFrame::~UiFrame() {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  backend_.shutdown();
  ImGui::DestroyContext(context_);
}

void UiFrame::begin(Vec2 framebufferSize, float dtSeconds) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(std::max(framebufferSize.x, 1.0f), std::max(framebufferSize.y, 1.0f));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui asserts on a zero time step after its first frame.
  io.DeltaTime = std::max(dtSeconds, 1e-4f);
  ImGui::NewFrame();
}

ImDrawList& UiFrame::foreground() { return *ImGui::GetForegroundDrawList(); }

void UiFrame::end() {
  ImGui::Render();
  backend_.render(ImGui::GetDrawData());
}

}  // namespace eng::render
