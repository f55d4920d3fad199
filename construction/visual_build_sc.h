#pragma once
#include <cstdint>

#include "core/wallet.h"
#include "platform/scene/behaviour.h"

namespace game {

class BuilderSC;
class PlitkaController;
class PayTarget;
class VisualBuidlPhfysic;

// The payment-token spawner: every step a site or tile charges leaves from here as a
// clone of one of four templates (Money, diamond, Bitcoin, Efir), thrown at its target.
class VisualBuildSC : public eng::Behaviour {
 public:
  eng::ObjectRef Dollar;
  eng::ObjectRef Almaz;
  eng::ObjectRef Bitcoin;
  eng::ObjectRef Efir;
  eng::Ref<BuilderSC> BuildTransform;         // where new site tokens fly
  eng::Ref<PlitkaController> PlitkaTransform;  // where new tile tokens fly
  float ForseUp = 0;                           // unused: each token has its own forces
  float ForseForward = 0;

  void VisualSpawnDollar(int32_t Cost);
  void VisualSpawnAlmaz(int32_t Cost);
  void VisualSpawnBitcoin(int32_t Cost);
  void VisualEfir(int32_t Cost);

  // A charged step towards `target` (the spawner is pointed at it first): the token
  // carries `cost` and records `taken`, what the charge kept from the wallet.
  void throwToken(PayTarget& target, Currency c, int32_t cost, int32_t taken);

  bool wantsUpdates() const override { return false; }
  static void describe(eng::TypeBuilder<VisualBuildSC>& t);

 private:
  PayTarget* currentTarget(Currency c) const;
  VisualBuidlPhfysic* spawn(Currency c, PayTarget* target, int32_t cost, int32_t taken);
};

}  // namespace game
