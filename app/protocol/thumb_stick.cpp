#include "app/protocol/thumb_stick.h"

#include "app/protocol/object_path.h"
#include "app/session/game_session.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace protocol {

namespace {

constexpr const char* kJoystickType = "PlayerController";

bool carriesJoystick(const eng::GameObject& o) {
  if (o.pendingDestroy()) return false;
  for (auto& c : o.components())
    if (c->type() && c->type()->isA(kJoystickType)) return true;
  return false;
}

eng::GameObject* findJoystick(eng::Scene& scene) {
  eng::GameObject* found = nullptr;
  scene.forEachObject([&](eng::GameObject& o) {
    if (!found && carriesJoystick(o)) found = &o;
  });
  return found;
}

// The canvas the element sits on, shown or not: a hidden joystick is still pressed
// where it would be, and the touch lands on whatever is there.
eng::Canvas* rootCanvasOf(eng::GameObject& o) {
  eng::GameObject* root = &o;
  while (root->parent()) root = root->parent();
  return root->getComponent<eng::Canvas>();
}

}  // namespace

eng::UiSystem& ThumbStick::ui() { return game_.scene().system<eng::UiSystem>(); }

eng::GameObject* ThumbStick::joystick() {
  // A walk tilts the stick every frame: look the scene through only when the one found
  // last time is gone or no longer the joystick.
  eng::GameObject* stick = joystick_.get();
  if (!stick || !carriesJoystick(*stick)) {
    stick = findJoystick(game_.scene());
    joystick_ = stick ? stick->ref() : eng::ObjectRef();
  }
  return stick;
}

std::string ThumbStick::tilt(eng::Vec2 direction) {
  eng::GameObject* stick = joystick();
  if (!stick) return std::string("no joystick: no object carries a ") + kJoystickType;
  const auto rect = eng::screenRectOf(*stick);
  eng::Canvas* canvas = rootCanvasOf(*stick);
  if (!rect || !canvas)
    return std::string("the joystick (the ") + kJoystickType + " on '" + protocolPathOf(*stick) +
           "') is not a UI element on a canvas";
  const float length = glm::length(direction);
  if (length > 1) direction /= length;
  const eng::Vec2 centre = rect->centre();
  const eng::Vec2 knob = centre + direction * (rect->size().x * 0.5f);
  eng::UiSystem& ui = this->ui();
  if (!held_) {
    ui.pointerDown(kPointerId, canvas->canvasToWindow(centre));
    held_ = true;
  }
  knobWindow_ = canvas->canvasToWindow(knob);
  ui.pointerMove(kPointerId, knobWindow_);
  movedThisFrame_ = true;
  return {};
}

void ThumbStick::hold() {
  if (held_ && !movedThisFrame_) ui().pointerMove(kPointerId, knobWindow_);
  movedThisFrame_ = false;
}

void ThumbStick::release() {
  if (!held_) return;
  // The thumb lifts where it is; the UI system sends the up to the pressed element.
  ui().pointerUp(kPointerId, knobWindow_);
  held_ = false;
}

}  // namespace protocol
