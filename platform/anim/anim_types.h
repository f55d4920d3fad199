#pragma once

namespace eng {

class TypeRegistry;

// Registers "Animator" and "ParticleEffect" with their fields.
void registerAnimTypes(TypeRegistry& registry);

}  // namespace eng
