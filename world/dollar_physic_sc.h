#pragma once
#include <cstdint>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"

namespace game {

// Fall of one drop piece thrown out of a tree or stone. Attached by the node at its
// start and kept disabled until the piece is released. A money piece (its free tag of
// world/piece_kind.h) becomes catchable when it comes down to height 4; any other tag is a
// diamond piece, catchable at the top of its throw (5 above where it hung).
class DollarPhysicSC : public eng::Behaviour {
 public:
  // Height (world y) below which a money piece is done falling.
  static constexpr float kMoneyLandHeight = 4;
  // A diamond piece's collider goes on this far above its start height.
  static constexpr float kDiamondCatchRise = 5;
  // A diamond piece stops its own forces at or below its start height minus this.
  static constexpr float kDiamondStopMargin = 0.25f;
  // Downward pull, newtons over one physics step.
  static constexpr float kPull = 50;

  eng::Ref<eng::RigidBody> RB;
  float RotateForse = 100;
  int32_t RotateZ = 0;
  eng::Ref<eng::BoxCollider> DollarsCol;
  eng::Ref<DollarPhysicSC> DPSC;
  float yvisota = 0;
  int32_t FoseZ = 0;
  bool StopBool = false;

  // Set-up while the piece still hangs in its node: takes its body and collider,
  // picks the spin and remembers the start height.
  void StartVoid();

  void physicsStep() override;

  static void describe(eng::TypeBuilder<DollarPhysicSC>& t);

 private:
  bool isMoney() const;
  void fallMoney(float height);
  void fallDiamond(float height);
};

}  // namespace game
