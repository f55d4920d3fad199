#pragma once
#include <string>

#include "platform/base/math.h"
#include "platform/scene/handle.h"

namespace app {
class GameSession;
}
namespace eng {
class UiSystem;
}

namespace protocol {

// The game's on-screen joystick worked with real pointer events, as a thumb would: a
// down at the centre of the element that carries the "PlayerController" behaviour, then
// moves to centre + direction × (its width / 2). Whatever lies on top of it at that
// moment gets the touch instead, exactly as on a phone.
class ThumbStick {
 public:
  // The pointer the stick uses; the `touch` commands use 0, so both can be held at once.
  static constexpr int kPointerId = 1;

  explicit ThumbStick(app::GameSession& game) : game_(game) {}

  // Presses the joystick area unless already held, then tilts the knob toward
  // `direction`: length 1 is full tilt, longer is capped to it. The events are routed
  // at the next frame. Answers why not when the scene has no joystick to press.
  [[nodiscard]] std::string tilt(eng::Vec2 direction);
  void release();
  bool held() const { return held_; }
  // Before each frame while held: a thumb on glass keeps reporting where it is, so the
  // knob's position reaches the game every frame, even one that was not listening yet.
  void hold();

 private:
  eng::UiSystem& ui();
  eng::GameObject* joystick();

  app::GameSession& game_;
  bool held_ = false;
  bool movedThisFrame_ = false;  // tilt() already sent the position for the coming frame
  eng::Vec2 knobWindow_{0, 0};   // where the thumb is, window pixels
  eng::ObjectRef joystick_;      // the element found last time
};

}  // namespace protocol
