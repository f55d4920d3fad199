#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/scene_system.h"

namespace eng {

class ParticleEffect;
class Scene;

// Ages the particles of every playing effect once a frame and drops an effect from its
// list when its burst is over. The renderer draws playing(): each effect's particles().
class ParticleSystem : public SceneSystem {
 public:
  explicit ParticleSystem(Scene& /*scene*/) {}
  ~ParticleSystem() override;

  void frameUpdate(float dt) override;

  // Effects with live particles, in the order they started playing.
  const std::vector<ParticleEffect*>& playing() const { return playing_; }

 private:
  friend class ParticleEffect;
  void add(ParticleEffect& effect);
  void remove(ParticleEffect& effect);

  std::vector<ParticleEffect*> playing_;
};

}  // namespace eng
