/*
 * Flattens the playing effects' particles into one sprite list, leaving out invisible ones and
 * halving sizes.
 */
#include "render/particle_sprites.h"

#include "platform/anim/particle_effect.h"
#include "platform/anim/particle_system.h"
#include "platform/scene/scene.h"

namespace eng::render {

void collectParticleSprites(const Scene& scene, std::vector<ParticleSprite>& out) {
  // Cleared before the early return, so a scene without the system doesn't keep last frame's
  // sprites.
  out.clear();
  const ParticleSystem* system = scene.findSystem<ParticleSystem>();
  if (!system) return;
  for (const ParticleEffect* effect : system->playing()) {
    if (!effect->isActiveAndEnabled()) continue;
    for (const Particle& p : effect->particles())
      if (p.color.a > 0 && p.size > 0) out.push_back({p.position, p.size * 0.5f, p.color});
  }
}

}  // namespace eng::render
