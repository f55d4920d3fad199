/*
 * Refits a canvas to its window and converts points between the two spaces. Waking and both
 * setters end in refit, the one method here that writes scale_ and size_; the conversions then use
 * scale_ and the window height.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace eng {

void Canvas::awake() {
  if (object().parent())
    scene().services().log->warn("Canvas on " + object().name() +
                                 " is not on a scene root: its UI is neither drawn nor touched");
  if (auto* ui = scene().findSystem<UiSystem>(); ui && ui->windowSize()) window_ = *ui->windowSize();
  refit();
}

void Canvas::setReferenceResolution(Vec2 pixels) {
  reference_ = pixels;
  refit();
}

void Canvas::setWindowSize(Vec2 windowPixels) {
  window_ = windowPixels;
  refit();
}

void Canvas::refit() {
  // Taken before size_ changes, because the layout call at the end needs the old rect beside the
  // new one.
  const Box2 before = localRect();
  const Vec2 window = windowSize();
  if (window.x > 0 && window.y > 0 && reference_.x > 0 && reference_.y > 0) {
    // For a 2160x4800 window and a 1080x1920 reference, the ratios are 2 and 2.5, so the scale is
    // 2 and the canvas becomes 1080x2400.
    scale_ = std::min(window.x / reference_.x, window.y / reference_.y);
    size_ = window / scale_;
  } else {
    scale_ = 1;
    size_ = glm::max(reference_, Vec2(0, 0));
  }
  GameObject& o = object();
  if (o.localPosition() != Vec3(0, 0, 0) || o.localRotation() != identityQuat() || o.localScale() != Vec3(1, 1, 1))
    o.setLocalPlacement(Vec3(0, 0, 0), identityQuat(), Vec3(1, 1, 1));
  layoutChildrenAfterResize(o, before, localRect());
}

Vec2 Canvas::windowToCanvas(Vec2 windowPixel) const {
  return Vec2(windowPixel.x, windowSize().y - windowPixel.y) / scale_;
}

Vec2 Canvas::canvasToWindow(Vec2 canvasPoint) const {
  const Vec2 w = canvasPoint * scale_;
  return Vec2(w.x, windowSize().y - w.y);
}

}  // namespace eng
