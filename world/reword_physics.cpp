/*
 * Runs a reward pickup on two independent clocks: physics steps pull it down until it freezes, and
 * a routine started alongside destroys it when its life ends.
 */
#include "world/reword_physics.h"

namespace game {

void RewordPhysics::describe(eng::TypeBuilder<RewordPhysics>& t) {
  t.field("RB", &RewordPhysics::RB);
  t.field("BC", &RewordPhysics::BC);
  t.field("RPSC", &RewordPhysics::RPSC);
}

void RewordPhysics::start() {
  RB = object().getComponent<eng::RigidBody>();
  BC = object().getComponent<eng::BoxCollider>();
  RPSC = this;
  startRoutine("TimerIe", TimerIe());
}

void RewordPhysics::physicsStep() {
  if (object().position().y > kFreezeHeight) {
    if (RB) RB->addForce(eng::Vec3(0, -kPull, 0));
    return;
  }
  // Reached once, since the step then disables itself; a kinematic body stays where it froze.
  if (BC) BC->setEnabled(true);
  if (RB) RB->setKinematic(true);
  setEnabled(false);  // the life timer runs on
}

eng::Routine RewordPhysics::TimerIe() {
  co_await eng::WaitSeconds(kLifeSeconds);
  scene().destroy(&object());
}

}  // namespace game
