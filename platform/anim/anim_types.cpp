/*
 * Makes the two component types known to a registry, each under a fixed name string.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animator.h"
#include "platform/anim/particle_effect.h"
#include "platform/scene/type_registry.h"

namespace eng {

void registerAnimTypes(TypeRegistry& registry) {
  registry.add<Animator>("Animator");
  registry.add<ParticleEffect>("ParticleEffect");
}

}  // namespace eng
