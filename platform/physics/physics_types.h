#pragma once

namespace eng {

class TypeRegistry;

// Registers RigidBody, BoxCollider, CapsuleCollider and CharacterMover with their fields.
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace eng
