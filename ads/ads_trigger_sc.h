#pragma once
#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"

namespace game {

class GameController;

// On the worker, with a trigger volume: walking into a landed reward pickup opens its
// offer and takes the pickup away.
class AdsTriggerSC : public eng::Behaviour {
 public:
  static constexpr const char* kPickupTag = "AdsTrigger";
  static constexpr const char* kMoneyPickup = "MoneyPredl_Object(Clone)";
  static constexpr const char* kAlmazPickup = "AlmazPredl_Object(Clone)";

  eng::Ref<GameController> GC;

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;

  static void describe(eng::TypeBuilder<AdsTriggerSC>& t);
};

}  // namespace game
