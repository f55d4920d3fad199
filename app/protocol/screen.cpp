/*
 * Maps protocol points to window pixels; without a canvas it flips y and does not scale: y 100
 * becomes 1820 in a 1920-high window.
 */
#include "app/protocol/screen.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace protocol {

eng::Vec2 screenToWindow(eng::UiSystem& ui, eng::Vec2 screen) {
  const auto canvases = ui.canvases();
  if (!canvases.empty()) return canvases.front()->canvasToWindow(screen);
  const float height = ui.windowSize() ? ui.windowSize()->y : kScreenHeight;
  return {screen.x, height - screen.y};
}

}  // namespace protocol
