/*
 * Holds controllers normalised and const behind shared pointers, so replacing a name leaves
 * animators already playing the earlier controller undisturbed.
 */
#include "platform/anim/animation_library.h"

namespace eng {

std::shared_ptr<const AnimatorController> AnimationLibrary::add(std::string name, AnimatorController controller) {
  normalizeController(controller);
  auto stored = std::make_shared<const AnimatorController>(std::move(controller));
  controllers_[std::move(name)] = stored;
  return stored;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::find(std::string_view name) const {
  auto it = controllers_.find(name);
  // Null means that no controller has this name.
  return it == controllers_.end() ? nullptr : it->second;
}

}  // namespace eng
