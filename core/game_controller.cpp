/*
 * Holds what the hub's other code leans on: the settings store, the lookup by tag, and describe(),
 * which registers the payment fields itself and passes one type builder through the helper of each
 * concern.
 */
#include "core/game_controller.h"

#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace game {

GameController::GameController() = default;

// Dereferenced unchecked: the store service must exist before start() reads wallets or consent.
eng::SettingsStore& GameController::store() { return *scene().services().store; }

GameController* findGameController(eng::Scene& scene) {
  eng::GameObject* hub = scene.findWithTag("GameController");
  return hub ? hub->getComponent<GameController>() : nullptr;
}

void GameController::describe(eng::TypeBuilder<GameController>& t) {
  describeStartUp(t);
  // Payment steps, shared by every site and tile.
  t.field("CostZaRaz_D", &GameController::CostZaRaz_D)
      .field("CostZaRaz_B", &GameController::CostZaRaz_B)
      .field("CostZaRaz_O", &GameController::CostZaRaz_O)
      .field("CostZaRaz_E", &GameController::CostZaRaz_E)
      .field("CarutiniStop", &GameController::CarutiniStop);
  describeWallets(t);
  describeSettings(t);
  describeHaptics(t);
  describeTools(t);
  describeConstruction(t);
  describeAds(t);
  describeExchange(t);
  describeEconomy(t);
  describeEffects(t);
}

}  // namespace game
