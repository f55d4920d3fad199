#pragma once

namespace eng {
class Scene;
}

namespace app {

// A TEMPORARY stand-in world, built in code, for as long as assets/scenes/main.json does
// not exist: a grass field with low-poly trees and stones, a worker, the camera rig,
// the four wallet counters, the joystick and a burst of sparks. No behaviours: it only shows
// the renderer.
void buildDemoScene(eng::Scene& scene);

}  // namespace app
