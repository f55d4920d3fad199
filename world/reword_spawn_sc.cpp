/*
 * Throws one reward pickup from the spawner's position in a random direction. The spawner is
 * turned first, because the throw is aimed along its own axes.
 */
#include "world/reword_spawn_sc.h"

#include <string>

#include "platform/physics/rigid_body.h"
#include "platform/services/log.h"

namespace game {

void RewordSpawnSC::describe(eng::TypeBuilder<RewordSpawnSC>& t) {
  t.field("RewordObjectBox", &RewordSpawnSC::RewordObjectBox);
  t.field("ForseUp", &RewordSpawnSC::ForseUp);
  t.field("ForseForward", &RewordSpawnSC::ForseForward);
  t.method("SpawnVoid", &RewordSpawnSC::SpawnVoid);
}

void RewordSpawnSC::SpawnVoid(int32_t Type) {
  eng::GameObject& spawner = object();
  const int heading = scene().random().range(0, 360);  // degrees about world up
  spawner.setRotation(eng::quatFromEulerDegrees(eng::Vec3(0, float(heading), 0)));

  // A kind the spawner has no template for is a content mistake: nothing is thrown.
  if (Type < 0 || size_t(Type) >= RewordObjectBox.size() || !RewordObjectBox[size_t(Type)]) {
    scene().services().log->error("RewordSpawnSC on " + spawner.name() + ": no reward template for kind " +
                                  std::to_string(Type));
    return;
  }
  // Made as a child so that a zero local position puts it exactly at the spawner.
  eng::GameObject* pickup = scene().clone(*RewordObjectBox[size_t(Type)], &spawner);
  pickup->setLocalPosition(eng::Vec3(0, 0, 0));
  if (auto* body = pickup->getComponent<eng::RigidBody>()) {
    body->addForce(spawner.up() * ForseUp);
    body->addForce(spawner.forward() * ForseForward);
  }
  // Detached so that it no longer follows the spawner or goes when the node is destroyed.
  pickup->setParent(nullptr, true);
  // Set after detaching, so no parent's scale multiplies it.
  pickup->setLocalScale(eng::Vec3(1, 1, 1));
}

}  // namespace game
