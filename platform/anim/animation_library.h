#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/animation_clip.h"
#include "platform/scene/scene_system.h"

namespace eng {

class Scene;

// The scene's named animator controllers, which animators name in their "controller"
// field. The scene loader fills it before the scene finishes loading; every animator
// (and every clone) naming one asset shares one copy.
class AnimationLibrary : public SceneSystem {
 public:
  explicit AnimationLibrary(Scene& /*scene*/) {}

  // Normalises the controller and stores it under `name`, replacing an earlier one for
  // animators that look it up from now on. Returns the stored copy.
  std::shared_ptr<const AnimatorController> add(std::string name, AnimatorController controller);
  std::shared_ptr<const AnimatorController> find(std::string_view name) const;
  size_t size() const { return controllers_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace eng
