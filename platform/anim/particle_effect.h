#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace eng {

class ParticleSystem;

// One particle of a burst, in world space. The renderer reads position, size and color.
struct Particle {
  Vec3 position{0, 0, 0};  // world
  float size = 0;          // world units across
  Color color;             // alpha fades from the effect's alpha to 0 over its life
  Vec3 origin{0, 0, 0};    // world position at emission
  Vec3 velocity{0, 0, 0};  // world units per second at emission
  float age = 0;           // seconds
};

// A short burst of particles from its object's world position: play() throws `count`
// particles out at once, in random directions within `spreadDegrees` of the object's up
// axis, each at between half and all of `speed`; they fall under `gravity` and fade out
// over `lifetime`. Speeds, sizes and gravity scale with the object's world scale at the
// moment of play. The particles live in world space: moving the object afterwards does
// not move them. Driven by the scene's ParticleSystem; an effect that is not playing is
// not in its list and costs nothing. Randomness comes from the scene's generator.
class ParticleEffect : public Component {
 public:
  static constexpr int32_t kMaxParticles = 512;  // per burst; more is a content mistake

  int32_t count = 16;
  float lifetime = 0.8f;       // seconds
  float speed = 4.0f;          // world units per second at scale 1
  float size = 0.25f;          // world units at scale 1
  Color color{1, 1, 1, 1};
  float gravity = 9.81f;       // world units per second², downward, at scale 1
  float spreadDegrees = 90.0f; // half-angle of the cone about the object's up axis; 180 is every way
  bool playOnEnable = false;   // plays when enabled or when its object is shown

  ParticleEffect() = default;
  ~ParticleEffect() override;

  // Throws a new burst, ending the previous one. Ignored while disabled or inactive.
  void play();
  // Ends the burst at once.
  void stop();
  bool isPlaying() const { return !particles_.empty(); }
  // Brought up to the burst's age when read: a headless run never pays for the flight.
  const std::vector<Particle>& particles() const;
  // The uniform factor the effect plays at: the mean of its object's world scale.
  float effectScale() const;

  bool wantsUpdates() const override { return false; }
  void awake() override;
  void onEnable() override;
  void onDisable() override;

  static void describe(TypeBuilder<ParticleEffect>& t);

 private:
  friend class ParticleSystem;
  // Ages the burst by dt seconds; false once every particle has died.
  bool simulate(float dt);

  // Every particle of a burst has the burst's age; their places follow it when read.
  mutable std::vector<Particle> particles_;
  mutable bool placed_ = true;  // particles_ stand where burstAge_ puts them
  float burstAge_ = 0;       // seconds
  float burstLifetime_ = 0;  // seconds, as at play
  float burstGravity_ = 0;   // world units per second², as at play
  Color burstColor_;
  uint64_t playedFrame_ = 0;  // particles thrown during a frame start aging the next frame
  ParticleSystem* system_ = nullptr;  // set while playing
};

}  // namespace eng
