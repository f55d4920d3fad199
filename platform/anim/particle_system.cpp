/*
 * Keeps the list of effects with a running burst and ages them each frame; an effect's system_
 * pointer mirrors its place in the list, so the two must change together.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>

#include "platform/anim/particle_effect.h"

namespace eng {

ParticleSystem::~ParticleSystem() {
  for (ParticleEffect* e : playing_) e->system_ = nullptr;
}

void ParticleSystem::add(ParticleEffect& effect) {
  if (effect.system_) return;
  effect.system_ = this;
  playing_.push_back(&effect);
}

void ParticleSystem::remove(ParticleEffect& effect) {
  if (effect.system_ != this) return;
  effect.system_ = nullptr;
  playing_.erase(std::find(playing_.begin(), playing_.end(), &effect));
}

void ParticleSystem::frameUpdate(float dt) {
  // Simulating calls no game code, so the list cannot change under this walk.
  size_t out = 0;
  // Survivors slide down over finished effects, which keeps their order without a second list.
  for (ParticleEffect* e : playing_) {
    if (e->simulate(dt))
      playing_[out++] = e;
    else
      e->system_ = nullptr;
  }
  playing_.resize(out);
}

}  // namespace eng
