/*
 * Throws a burst of particles all at once and then tracks it by one shared age, so a frame costs
 * little more than an addition until the particles are read. play() draws directions and paces and
 * registers with the scene's ParticleSystem, which calls simulate() once a frame. simulate()
 * advances the age and marks the positions stale; particles() recomputes them on demand. Lifetime,
 * gravity and color are copied at play, so later edits to the fields leave a burst in flight
 * alone.
 */
#include "platform/anim/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace eng {

// The system keeps a plain pointer to a playing effect, so it has to be dropped here or the next
// frameUpdate() would reach a destroyed object.
ParticleEffect::~ParticleEffect() {
  if (system_) system_->remove(*this);
}

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& t) {
  t.field("count", &ParticleEffect::count);
  t.field("lifetime", &ParticleEffect::lifetime);
  t.field("speed", &ParticleEffect::speed);
  t.field("size", &ParticleEffect::size);
  t.field("color", &ParticleEffect::color);
  t.field("gravity", &ParticleEffect::gravity);
  t.field("spreadDegrees", &ParticleEffect::spreadDegrees);
  t.field("playOnEnable", &ParticleEffect::playOnEnable);
  t.method("Play", &ParticleEffect::play);
  t.method("Stop", &ParticleEffect::stop);
}

float ParticleEffect::effectScale() const {
  const Vec3 s = object().lossyScale();
  return (s.x + s.y + s.z) / 3.0f;
}

void ParticleEffect::play() {
  // Comes before the checks, so a play() that is then refused, or one with a zero count, still
  // ends the running burst.
  stop();
  if (!isActiveAndEnabled() || object().pendingDestroy()) return;
  Scene& scene = object().scene();
  int32_t n = count;
  if (n > kMaxParticles) {
    if (Log* log = scene.services().log)
      log->warn("particle effect on " + object().name() + ": count " + std::to_string(n) + " cut to " +
                std::to_string(kMaxParticles));
    n = kMaxParticles;
  }
  // Negated so that a NaN lifetime is refused along with zero and negative ones.
  if (n <= 0 || !(lifetime > 0)) return;

  const float scale = effectScale();
  const Vec3 origin = object().position();
  const Quat rotation = object().rotation();
  // At 90 degrees this is about 0 and the burst fills the upper half sphere; at 180 it is -1 and
  // fills the whole one.
  const float cosSpread = std::cos(std::clamp(spreadDegrees, 0.0f, 180.0f) * kDegToRad);
  Random& random = scene.random();
  particles_.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    // Uniform over the spherical cap about +Y, then into the object's orientation.
    const float cosTheta = random.range(cosSpread, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.range(0.0f, 2.0f * kPi);
    const Vec3 direction = rotation * Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    const float pace = speed * scale * random.range(0.5f, 1.0f);
    Particle p;
    p.position = origin;
    p.origin = origin;
    p.velocity = direction * pace;
    p.size = size * scale;
    p.color = color;
    particles_.push_back(p);
  }
  burstAge_ = 0;
  placed_ = true;
  burstLifetime_ = lifetime;
  burstGravity_ = gravity * scale;
  burstColor_ = color;
  playedFrame_ = scene.clock().frameCount();
  scene.system<ParticleSystem>().add(*this);
}

void ParticleEffect::stop() {
  particles_.clear();
  if (system_) system_->remove(*this);
}

// The system is made while the scene loads, rather than by a first burst mid-frame.
void ParticleEffect::awake() { scene().system<ParticleSystem>(); }

void ParticleEffect::onEnable() {
  if (playOnEnable) play();
}

void ParticleEffect::onDisable() { stop(); }

bool ParticleEffect::simulate(float dt) {
  // A burst thrown this frame stays listed but takes no dt, which would include time from before
  // it existed.
  if (playedFrame_ == object().scene().clock().frameCount()) return !particles_.empty();
  if (particles_.empty()) return false;
  burstAge_ += dt;
  if (burstAge_ >= burstLifetime_) {
    particles_.clear();  // thrown together, they die together
    return false;
  }
  placed_ = false;
  return true;
}

const std::vector<Particle>& ParticleEffect::particles() const {
  if (placed_) return particles_;
  placed_ = true;
  const Vec3 fall(0, -burstGravity_, 0);
  const float age = burstAge_;
  for (Particle& p : particles_) {
    p.age = age;
    // Closed-form flight from the emission point: the same path whatever the frame times.
    p.position = p.origin + p.velocity * age + 0.5f * fall * (age * age);
    // At age 0.2 of a 0.8 second lifetime, three quarters of the alpha is left.
    p.color.a = burstColor_.a * std::max(0.0f, 1.0f - age / burstLifetime_);
  }
  return particles_;
}

}  // namespace eng
