#pragma once
#include <cstddef>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_system.h"
#include "platform/scene/type_registry.h"

namespace eng {

class Animator;
class Scene;

// Advances every animator that has something to play, once a frame after the
// behaviours' frame hooks: it switches state when the flags ask, moves the clip on,
// applies the pose, then calls the clip's events, animator by animator in the order
// they started playing. Idle animators (disabled, inactive, no state, or a finished
// clip) are not in its list and cost nothing.
class AnimationSystem : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& scene) : scene_(scene) {}
  ~AnimationSystem() override;

  void frameUpdate(float dt) override;

  // Animators in the update list.
  size_t animatingCount() const { return count_; }

 private:
  friend class Animator;
  struct Call {
    ComponentRef target;
    const MethodInfo* method;
  };

  void add(Animator& animator);
  void remove(Animator& animator);
  void compact();
  void fireEvents(Animator& animator, const std::vector<const AnimationEvent*>& events);

  Scene& scene_;
  std::vector<Animator*> list_;  // null where an animator left during an update
  size_t count_ = 0;
  bool holes_ = false;
  std::vector<const AnimationEvent*> passed_;
  std::vector<Call> calls_;
};

}  // namespace eng
