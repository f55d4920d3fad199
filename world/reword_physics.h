#pragma once

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"

namespace game {

// Body of a thrown reward pickup (tag "AdsTrigger"): falls with an extra pull, freezes
// where it comes down to height 0.25 and only then becomes touchable; gone 20 s after
// it was made unless touched earlier.
class RewordPhysics : public eng::Behaviour {
 public:
  static constexpr float kFreezeHeight = 0.25f;  // world y
  static constexpr float kPull = 25;             // newtons over one physics step
  static constexpr double kLifeSeconds = 20;     // game time

  eng::Ref<eng::RigidBody> RB;
  eng::Ref<eng::BoxCollider> BC;
  eng::Ref<RewordPhysics> RPSC;

  eng::Routine TimerIe();

  void start() override;
  void physicsStep() override;

  static void describe(eng::TypeBuilder<RewordPhysics>& t);
};

}  // namespace game
