#pragma once
#include "platform/scene/scene_system.h"

namespace eng {

class Scene;

// Hands the ad network's callbacks to the game at the start of every frame, on the main
// thread, with the game clock. Made by whoever listens to the network (scene.system<>).
class AdCallbackSystem : public SceneSystem {
 public:
  explicit AdCallbackSystem(Scene& scene) : scene_(scene) {}
  void input() override;
  int order() const override { return -200; }  // before the frame's touches

 private:
  Scene& scene_;
};

}  // namespace eng
