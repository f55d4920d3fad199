#pragma once
#include <optional>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/box2.h"

namespace eng {

// The root of a screen-space UI. Its object's world space is the screen in pixels of
// the reference resolution: origin at the bottom left, y up, one unit a reference pixel.
// It must sit on a scene root; it keeps its own object at the world origin.
//
// Scaling to the window: scale = min(window width / reference width, window height /
// reference height), and the canvas spans window / scale reference pixels. So the
// reference rect always fits whole, and on a window of another shape the canvas grows
// along one axis only: elements anchored to an edge follow that edge, centred ones stay
// centred. Until a window size is known the canvas is the reference rect at scale 1.
class Canvas : public Component {
 public:
  bool wantsUpdates() const override { return false; }
  void awake() override;

  Vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vec2 pixels);
  // The window in its own pixels; set by UiSystem::setWindowSize.
  void setWindowSize(Vec2 windowPixels);
  Vec2 windowSize() const { return window_.value_or(reference_); }

  float scale() const { return scale_; }  // window pixels per reference pixel
  Vec2 size() const { return size_; }     // reference pixels
  // The rect that the canvas's children anchor to, in its local (= world) space.
  Box2 localRect() const { return {Vec2(0, 0), size_}; }

  // Window pixels have their origin at the top left with y down, as windows report them.
  Vec2 windowToCanvas(Vec2 windowPixel) const;
  Vec2 canvasToWindow(Vec2 canvasPoint) const;

  static void describe(TypeBuilder<Canvas>& t) {
    t.property("referenceResolution", &Canvas::referenceResolution, &Canvas::setReferenceResolution);
  }

 private:
  void refit();

  Vec2 reference_{1080, 1920};
  std::optional<Vec2> window_;
  float scale_ = 1;
  Vec2 size_{1080, 1920};
};

}  // namespace eng
