#pragma once
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/handle.h"
#include "platform/scene/pointer_event.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/box2.h"

namespace eng {

class Scene;
class GameObject;
class Canvas;
class UiButton;

// Screen-space UI input of one scene. The shell feeds pointer events in window pixels
// (origin at the top left, y down, as windows report them) and the window size; they
// are queued and routed in input() at the start of the next frame:
//  - down goes to the topmost element under the point that takes pointer input: an
//    active object under a root Canvas with a UiRect and an enabled UiImage or UiText
//    whose raycastTarget is on; under means inside its UiHitArea when it has one. Topmost is last in scene order, so a full-screen
//    blocker image swallows every touch behind it. A down on nothing is dropped, and so
//    are that pointer's moves and up.
//  - every move while pressed is a drag, and the up goes to that same element, wherever
//    the pointer has gone.
//  - onPointerDown, onDrag and onPointerUp reach every enabled component of the hit
//    object itself, not its parents (a drag control's behaviour sits on its own image).
//  - clicks belong to the nearest UiButton at or above the hit object (a button's icon
//    or label may be its child). After the up, the button clicks when it is enabled and
//    interactable and the topmost element under the release point still belongs to it.
// Event positions are in reference pixels of the element's canvas (bottom left, y up).
// A click that makes no sound of its own (its method played none) plays the click sound,
// when one is set.
class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(scene) {}

  // Shell.
  void setWindowSize(Vec2 windowPixels);
  std::optional<Vec2> windowSize() const { return window_; }
  void pointerDown(int pointerId, Vec2 windowPixel) { queue_.push_back({Kind::Down, pointerId, windowPixel}); }
  void pointerMove(int pointerId, Vec2 windowPixel) { queue_.push_back({Kind::Move, pointerId, windowPixel}); }
  void pointerUp(int pointerId, Vec2 windowPixel) { queue_.push_back({Kind::Up, pointerId, windowPixel}); }
  void input() override;
  int order() const override { return -100; }  // touches land before other systems look at the frame

  // Queries.
  // Active root canvases in scene order.
  std::vector<Canvas*> canvases() const;
  // The element a down at this window point would reach, or null.
  GameObject* hitTest(Vec2 windowPixel) const;
  bool pointerHeld(int pointerId) const;

  // For the headless runner: a down and an up at the centre of the element's screen
  // rect, routed at once like any touch. True when the element's button (its own, or
  // the one it sits in) clicked: false when the element is not shown, covered by
  // another element, not interactable or in no button.
  bool press(GameObject& element);

  // The named sound of a plain button click; empty: none.
  void setClickSound(std::string name) { clickSound_ = std::move(name); }
  const std::string& clickSound() const { return clickSound_; }

 private:
  enum class Kind { Down, Move, Up };
  struct PointerInput {
    Kind kind;
    int id;
    Vec2 window;
  };
  struct Press {
    int id;
    ObjectRef target;
    ComponentRef button;
    Vec2 pressPosition;  // reference pixels of the target's canvas
    Vec2 lastPosition;
  };
  static constexpr int kPressHelperId = std::numeric_limits<int>::min();

  void route(const PointerInput& e);
  void down(int id, Vec2 window);
  void drag(int id, Vec2 window);
  void up(int id, Vec2 window, bool allowClick);
  Press* findPress(int id);

  Scene& scene_;
  std::optional<Vec2> window_;
  std::vector<PointerInput> queue_;
  std::vector<Press> presses_;
  ComponentRef lastClicked_;
  std::string clickSound_;
};

}  // namespace eng
