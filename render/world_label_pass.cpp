/*
 * Collects the labels into one reused draw list with a depth for each vertex, and submits both in
 * a single call, keeping the order given.
 */
#include "render/world_label_pass.h"

#include <imgui.h>

#include "render/imgui_gl_backend.h"

namespace eng::render {

WorldLabelPass::WorldLabelPass() = default;
WorldLabelPass::~WorldLabelPass() = default;

void WorldLabelPass::draw(const std::vector<ScreenLabel>& labels, const UiPainter& painter, ImGuiGlBackend& backend,
                          Vec2 framebufferSize) {
  if (labels.empty()) return;
  // The list shares the current ImGui context's fonts and tables, as its own lists do.
  if (!list_) list_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
  ImDrawList& list = *list_;
  // Also empties the texture and clip stacks, hence the pushes below.
  list._ResetForNewFrame();
  list.PushTextureID(ImGui::GetIO().Fonts->TexID);
  list.PushClipRect(ImVec2(0, 0), ImVec2(framebufferSize.x, framebufferSize.y));
  vertexDepth_.clear();
  for (const ScreenLabel& label : labels) {
    painter.paintLabel(list, label, framebufferSize);
    // Resizing fills only the new entries: if the list grows from 40 to 100 vertices, 40 to 99 get
    // this label's depth.
    vertexDepth_.resize(size_t(list.VtxBuffer.Size), label.testDepth);
  }
  list.PopClipRect();
  list.PopTextureID();
  backend.renderDepthTested(list, vertexDepth_, framebufferSize);
}

}  // namespace eng::render
