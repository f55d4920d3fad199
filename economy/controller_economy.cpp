// GameController: the producers and the upgrade rows. The named operations are entry
// points into economy/; the eleven setters carry a row's value to its target.
#include "core/game_controller.h"
#include "economy/money_passive_controller.h"
#include "economy/upgrade_box_class.h"
#include "economy/upgrade_menu.h"
#include "player/player_magnite.h"
#include "player/player_trigger.h"

namespace game {

namespace {

// `copy` is the hub's own field for this speed. It is written even when the scene has no such
// producer, so the hub's value follows the row either way.
void setSpeed(eng::Ref<MoneyPassiveController>& producer, float& copy, float speed) {
  if (producer) producer->SpeedVoid(speed);
  copy = speed;
}

// The hub keeps no copy of a capacity, so without a producer the value is dropped.
void setStock(eng::Ref<MoneyPassiveController>& producer, float stock) {
  if (producer) producer->StockVoid(stock);
}

}  // namespace

void GameController::UpgradeButtonVoid(int32_t UpgradeIndex) { upgrade::buy(*this, UpgradeIndex); }
void GameController::CostProverka() { upgrade::refreshButtons(*this); }

// The level goes to two places: the player's trigger and the hub's AxeForse. The hub's field is
// set even when PT is unset; PickLevelVoid follows the same pattern.
void GameController::AxeLevelVoid(float value) {
  if (PT) PT->Axe_Lvl = value;
  AxeForse = value;
}
void GameController::PickLevelVoid(float value) {
  if (PT) PT->Pick_Lvl = value;
  PickForse = value;
}
// Only the magnet receives this level; with PM unset nothing is kept.
void GameController::MagnetLevelVoid(float value) {
  if (PM) PM->Magnet_Level_Void(value);
}
void GameController::StiralkaSpeedVoid(float value) { setSpeed(StiralkaSC, StiralkaSpeed, value); }
// The copy for FermaSC is BitcoinSpeed, the one speed field here not named after its producer.
void GameController::FermaSpeedVoid(float value) { setSpeed(FermaSC, BitcoinSpeed, value); }
void GameController::OrePassiveSpeedVoid(float value) { setSpeed(OrePassiveSC, OrePassiveSpeed, value); }
void GameController::EfirSpeedVoid(float value) { setSpeed(EfirSC, EfirSpeed, value); }
// Heavier than the speed setters: StockVoid also redraws the pile and the label and writes the
// producer's content to the store, whereas SpeedVoid only assigns.
void GameController::StiralkaStockVoid(float value) { setStock(StiralkaSC, value); }
void GameController::FermaStockVoid(float value) { setStock(FermaSC, value); }
void GameController::OrePassiveStockVoid(float value) { setStock(OrePassiveSC, value); }
void GameController::EfirStockVoid(float value) { setStock(EfirSC, value); }

// Publishes the economy's share of the controller's fields and methods. The strings are what other
// places use to reach them, so renaming a C++ member is harmless as long as its string stays,
// while changing a string breaks whatever refers to it by name.
void GameController::describeEconomy(eng::TypeBuilder<GameController>& t) {
  t.field("StiralkaSC", &GameController::StiralkaSC)
      .field("FermaSC", &GameController::FermaSC)
      .field("OrePassiveSC", &GameController::OrePassiveSC)
      .field("EfirSC", &GameController::EfirSC)
      .records("Upgrades", &GameController::Upgrades);
  t.method("UpgradeButtonVoid", &GameController::UpgradeButtonVoid)
      .method("CostProverka", &GameController::CostProverka);
  // The setters, as the rows reach them.
  t.method("AxeLevelVoid", &GameController::AxeLevelVoid)
      .method("MagnetLevelVoid", &GameController::MagnetLevelVoid)
      .method("StiralkaSpeedVoid", &GameController::StiralkaSpeedVoid)
      .method("StiralkaStockVoid", &GameController::StiralkaStockVoid)
      .method("FermaSpeedVoid", &GameController::FermaSpeedVoid)
      .method("FermaStockVoid", &GameController::FermaStockVoid)
      .method("OrePassiveSpeedVoid", &GameController::OrePassiveSpeedVoid)
      .method("OrePassiveStockVoid", &GameController::OrePassiveStockVoid)
      .method("EfirSpeedVoid", &GameController::EfirSpeedVoid)
      .method("EfirStockVoid", &GameController::EfirStockVoid)
      .method("PickLevelVoid", &GameController::PickLevelVoid);
}

}  // namespace game
