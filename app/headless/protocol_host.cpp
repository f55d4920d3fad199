/*
 * Reads game time from the scene's clock and turns protocol screen points into window pixels.
 */
#include "app/headless/protocol_host.h"

#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace headless {

double ProtocolHost::seconds() { return scene().clock().seconds(); }

eng::Vec2 screenToWindow(eng::UiSystem& ui, eng::Vec2 screen) {
  const auto canvases = ui.canvases();
  if (!canvases.empty()) return canvases.front()->canvasToWindow(screen);
  // With no canvas there is no scaling, only a flip of y: in a height of 1920, y 100 becomes 1820.
  const float height = ui.windowSize() ? ui.windowSize()->y : kScreenHeight;
  return {screen.x, height - screen.y};
}

}  // namespace headless
