#pragma once

#include "platform/anim/animator.h"
#include "platform/scene/behaviour.h"

namespace game {

// Ends an animation from one of its own events: removes or stops the animation
// controller of its object, or hides the object.
class Deativer : public eng::Behaviour {
 public:
  eng::Ref<eng::Animator> MainAnimator;  // the one on this object, taken at start

  // Removes the controller for good; the object keeps the last animated pose.
  void DisableDestroy();
  void DisableAnimator();
  void DisableText();

  void start() override;

  static void describe(eng::TypeBuilder<Deativer>& t);
};

}  // namespace game
