#pragma once
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "render/ui_painter.h"

struct ImDrawList;

namespace eng::render {

class ImGuiGlBackend;

// Draws the world's text labels over the world drawn so far, far to near, each hidden
// where the world stands in front of it (its pixels are tested at the label's own
// depth, ScreenLabel::testDepth). Between UiFrame::begin() and end(), before the rest
// of the UI is drawn over them.
class WorldLabelPass {
 public:
  WorldLabelPass();
  ~WorldLabelPass();
  WorldLabelPass(const WorldLabelPass&) = delete;
  WorldLabelPass& operator=(const WorldLabelPass&) = delete;

  void draw(const std::vector<ScreenLabel>& labels, const UiPainter& painter, ImGuiGlBackend& backend,
            Vec2 framebufferSize);

 private:
  std::unique_ptr<ImDrawList> list_;
  std::vector<float> vertexDepth_;  // one for each of the list's vertices
};

}  // namespace eng::render
