#pragma once
#include <cstdint>
#include <string>

#include "core/wallet.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"

namespace game {

class BuilderSC;
class PlitkaController;
class PayTarget;

// One payment token in the air: thrown up and forward when it starts, pushed along its
// backward direction and grown every physics step, and credited to its target in the
// first frame it is below its arrival height (or, at the latest, 10 s after the throw,
// wherever it is).
class VisualBuidlPhfysic : public eng::Behaviour {
 public:
  static constexpr float kSiteArrivalHeight = 0.5f;  // world y
  static constexpr float kTileArrivalHeight = 0.1f;
  static constexpr float kFullScale = 70;             // growth stops at or past this
  static constexpr double kLongestFlight = 10;         // seconds of game time

  eng::Ref<eng::RigidBody> RB;
  float DownForse = 0;   // newtons over one physics step, along the backward direction
  float ScaleSpeed = 0;  // growth of the scale per physics step
  eng::Ref<BuilderSC> BuildTransform;
  eng::Ref<PlitkaController> PlitkaTransform;
  bool Build = false;     // a site token (else a tile token)
  float ForseUp = 0;      // launch, newtons over one physics step
  float ForseForward = 0;
  int32_t Cost = 0;       // what it credits on landing
  bool Almaz = false;     // a site token carrying Ore
  bool Efir = false;      // a tile token carrying Efir
  float x = 0;            // current uniform scale
  int32_t Taken = 0;      // what its charge kept from the wallet: Cost less the refund

  void TransformVoid(BuilderSC* TT, int32_t _Cost, bool BuildBool, PlitkaController* PC, bool _Almaz, bool _Efir);

  Currency currency() const;
  PayTarget* target() const;
  bool landed() const { return landed_; }

  void start() override;
  void physicsStep() override;
  void frame() override;

  static void describe(eng::TypeBuilder<VisualBuidlPhfysic>& t);

 private:
  friend class VisualBuildSC;
  void land();

  std::string ledgerKey_;  // the target's ledger entry, kept in case the target goes first
  double thrownAt_ = 0;
  bool landed_ = false;
};

}  // namespace game
