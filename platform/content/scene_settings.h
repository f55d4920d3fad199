#pragma once
#include <cstdint>

#include "platform/base/math.h"

namespace eng {

// Scene-wide values a scene file may set. The loader only reads them; whoever
// owns the scene applies them (the seed to Scene::random(), gravity to the physics world).
struct SceneSettings {
  uint64_t seed = 1;
  Vec3 gravity{0, -9.81f, 0};  // metres per second squared
};

}  // namespace eng
