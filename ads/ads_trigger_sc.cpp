/*
 * Finds the hub once at start, then answers tagged objects entering the trigger by their exact
 * name. The pickup is destroyed even when its name matches neither offer or no hub was found.
 */
#include "ads/ads_trigger_sc.h"

#include "core/game_controller.h"
#include "platform/scene/scene.h"

namespace game {

void AdsTriggerSC::start() {
  GC = findGameController(scene());
}

void AdsTriggerSC::onTriggerEnter(eng::Collider& other) {
  eng::GameObject& pickup = other.object();
  if (!pickup.compareTag(kPickupTag)) return;
  if (GC) {
    if (pickup.name() == kMoneyPickup)
      GC->MoneyPredlOpen();
    else if (pickup.name() == kAlmazPickup)
      GC->AlmazPredlOpen();
  }
  scene().destroy(&pickup);
}

void AdsTriggerSC::describe(eng::TypeBuilder<AdsTriggerSC>& t) { t.field("GC", &AdsTriggerSC::GC); }

}  // namespace game
