/*
 * Enters the physics components in the caller's type registry, each under a name spelled like its
 * class.
 */
#include "platform/physics/physics_types.h"

#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/type_registry.h"

namespace eng {

void registerPhysicsTypes(TypeRegistry& registry) {
  registry.add<RigidBody>("RigidBody");
  registry.add<Collider>("Collider");
  // Collider, entered just above, is named as the second type here and in the two entries below.
  registry.add<BoxCollider, Collider>("BoxCollider");
  registry.add<CapsuleCollider, Collider>("CapsuleCollider");
  registry.add<CharacterMover, Collider>("CharacterMover");
}

}  // namespace eng
