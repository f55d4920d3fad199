#pragma once

namespace eng {

class TypeRegistry;

// Registers every engine component type a scene file may name: the scene module's
// (MeshRenderer, Camera), physics (RigidBody, colliders, CharacterMover), animation (Animator,
// ParticleEffect) and UI (Canvas, UiRect, UiImage, UiText, UiButton, TextLabel3D). The game adds its own after.
void registerEngineTypes(TypeRegistry& registry);

}  // namespace eng
