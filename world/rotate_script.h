#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// Constant spin of a decorative object about its own z axis.
class RotateScript : public eng::Behaviour {
 public:
  float Speed = 0;  // degrees per physics step

  void physicsStep() override;

  static void describe(eng::TypeBuilder<RotateScript>& t) { t.field("Speed", &RotateScript::Speed); }
};

}  // namespace game
