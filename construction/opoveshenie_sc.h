#pragma once
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"

namespace game {

// A notice sign: while the worker is near, its child 0 shows with its animation's flag
// "Active" on, and OpenController is shown; leaving turns the flag off and hides
// OpenController (child 0 stays).
class OpoveshenieSC : public eng::Behaviour {
 public:
  eng::Ref<eng::Animator> _animator;  // child 0's, taken by LoadingVoid
  eng::ObjectRef OpenController;

  // Runs at the sign's start, before its trigger volume can report anything.
  void LoadingVoid();

  void start() override { LoadingVoid(); }
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
  bool wantsUpdates() const override { return false; }

  static void describe(eng::TypeBuilder<OpoveshenieSC>& t);
};

}  // namespace game
