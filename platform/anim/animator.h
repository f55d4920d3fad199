#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/clip_cursor.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace eng {

class AnimationSystem;

// An animation controller on a scene object: boolean flags pick a state of its
// AnimatorController, whose clip moves the object and its children and calls
// methods at set times. Driven by the scene's AnimationSystem once a frame.
//
// - Entering a state, enabling the component or activating its object plays the
//   clip from time 0 (and the pose at time 0 is applied at once).
// - A disabled animator, or one on an inactive object, does not advance.
// - Destroying the component leaves the transforms as the last frame set them.
// - A flag change takes effect at the next frame's update.
class Animator : public Component {
 public:
  Animator() = default;
  ~Animator() override;

  // The data it plays. Shared, so that clones and every animator of one asset use one
  // copy; a controller that is not normalised is copied and normalised here.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Names a controller registered in the scene's AnimationLibrary; looked up when the
  // animator is enabled (at once when it already is). "" names none.
  const std::string& controllerName() const { return controllerName_; }
  void setControllerName(const std::string& name);

  void setBool(std::string_view flag, bool value);
  bool getBool(std::string_view flag) const;  // false for a flag never set
  const std::vector<AnimatorFlag>& flags() const { return flags_; }

  // Playback speed: 1 is the clip's own pace. Negative and NaN count as 0.
  float speed() const { return speed_; }
  void setSpeed(float speed);

  // The state playing, or null while no state's conditions hold.
  const AnimatorState* currentState() const;
  // Seconds into the current state's clip.
  double stateTime() const { return cursor_.time; }
  // Whether the AnimationSystem advances it: enabled, on an active object, with a state
  // whose clip has not reached its end. A finished clip sleeps until a flag changes.
  bool isAnimating() const { return system_ != nullptr; }

  bool wantsUpdates() const override { return false; }
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void afterClone(const Component& source) override;

  static void describe(TypeBuilder<Animator>& t);

 private:
  friend class AnimationSystem;

  void adopt(std::shared_ptr<const AnimatorController> controller);
  bool lookUpNamedController();  // true when it found and took one
  void restart();
  int selectState() const;
  void enterState(int index);
  void applyPose(const AnimationClip& clip, float time);
  void wake();
  void sleep();
  // Logs a content problem the first time its key comes up.
  void warnOnce(const std::string& key, const std::string& message);
  // One frame: switch state when the flags say so, advance, pose. Appends the events passed.
  void update(float dt, std::vector<const AnimationEvent*>& passed);

  std::shared_ptr<const AnimatorController> controller_;
  std::string controllerName_;
  bool nameLookedUp_ = true;  // controllerName_ needs no look-up
  std::vector<AnimatorFlag> flags_;
  float speed_ = 1;
  bool running_ = false;  // between onEnable and onDisable

  int state_ = -1;
  ClipCursor cursor_;
  std::vector<ObjectRef> targets_;  // per track of the current clip
  // Changes on every restart, state change and disable, so that events of a pass
  // that was cut short are not delivered.
  uint32_t playSerial_ = 0;

  AnimationSystem* system_ = nullptr;  // set while listed for updates
  size_t listIndex_ = 0;
  std::vector<std::string> warned_;  // content problems already reported, once each
};

}  // namespace eng
