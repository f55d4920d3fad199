#pragma once
#include <vector>

#include "render/scene_renderer.h"

namespace eng {
class Scene;
}

namespace eng::render {

// The live particles of every playing ParticleEffect (the scene's ParticleSystem), as
// sprites; `out` is reused from frame to frame.
void collectParticleSprites(const Scene& scene, std::vector<ParticleSprite>& out);

}  // namespace eng::render
