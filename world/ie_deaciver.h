#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// Removes its own object one second (game time) after it starts: for short-lived
// effects and their clones.
class IEDeaciver : public eng::Behaviour {
 public:
  static constexpr double kLifeSeconds = 1;

  eng::Routine DeactiverIE();

  void start() override;

  static void describe(eng::TypeBuilder<IEDeaciver>&) {}
};

}  // namespace game
