#pragma once
#include "platform/scene/behaviour.h"

namespace game {

class PlayerMagnite;

// Flies a caught piece to the magnet, faster every physics step, and credits it on arrival.
class MagniteMover : public eng::Behaviour {
 public:
  eng::ObjectRef PlayerTransform;  // the flight target: the magnet
  eng::Ref<PlayerMagnite> PM;      // credited on arrival; empty for decoration
  float speed = 0.5f;              // length of the next flight step
  bool move = false;

  static constexpr float kArrival = 1.0f;
  static constexpr float kGrowth = 1.05f;
  static constexpr float kLowDiamond = 1.0f;    // caught below this height, a diamond flies at once
  static constexpr double kHighDiamondWait = 0.75;

  void start() override;
  void physicsStep() override;
  eng::Routine StartIE();

  static void describe(eng::TypeBuilder<MagniteMover>& t);

 private:
  void flyNow();
  void credit();
};

}  // namespace game
