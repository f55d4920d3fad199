// The construction effects: one row a building, in the order the site names are compared.
#include "construction/construction_effects.h"

#include <array>
#include <initializer_list>

#include "ads/ads_manager.h"
#include "construction/builder_sc.h"
#include "core/game_controller.h"
#include "core/scene_switch.h"
#include "economy/upgrade_menu.h"

namespace game {

namespace {

using Steps = void (*)(GameController&);
using HubOperation = void (GameController::*)();

struct EffectRow {
  ConstructionEffect effect;
  std::string_view site;
  std::string_view stage;   // reported in play only
  HubOperation operation;   // the hub's operation of the effect's name
  Steps steps;              // everything besides the stage report
};

void noSteps(GameController&) {}

void showEntries(GameController& gc, std::initializer_list<size_t> entries, bool on) {
  for (size_t i : entries)
    if (i < gc.LockUnlockButton.size()) setActive(gc.LockUnlockButton[i], on);
}

// A producer's buttons come in fours from `first`: its build buttons give way to its
// upgrade buttons (first and first + 2 shown, first + 1 and first + 3 hidden).
void switchProducerButtons(GameController& gc, size_t first) {
  showEntries(gc, {first, first + 2}, true);
  showEntries(gc, {first + 1, first + 3}, false);
}

void startSequence(GameController& gc, const char* name, eng::Routine (GameController::*sequence)()) {
  gc.startRoutine(name, (gc.*sequence)());
}

void washer(GameController& gc) {
  switchProducerButtons(gc, 0);
  gc.StiralkaBuild = true;
}

void bitcoinFarm(GameController& gc) {
  switchProducerButtons(gc, 4);
  gc.BitcoinFarmBuild = true;
}

void firstExchanger(GameController& gc) {
  if (gc.plitkaCount() == 0)
    for (auto& o : gc.BlockPitki) setActive(o, true);
  setActive(gc.StrelkaTree_House, true);
  if (gc.Loading) startSequence(gc, "ObuchenieCameraHouseIE", &GameController::ObuchenieCameraHouseIE);
  gc.ObmenBuildBool = true;
  setActive(gc.StrelkaTree_1, false);
  setActive(gc.StrelkaTree_2, false);
  // The reward timer runs from the moment the first exchanger exists, restored or built.
  gc.startRoutine("RewordTimerIE", gc.RewordTimerIE());
}

void firstBridge(GameController& gc) { setActive(gc.OrePanel, true); }

void secondExchanger(GameController& gc) {
  setActive(gc.EfirPanel, true);
  showEntries(gc, {GameController::kSecondExchangerEntry}, true);
  upgrade::layOutMenu(gc, upgrade::kSecondLayout);
  if (gc.Loading && gc.House_1 && gc.House_1->activeInHierarchy()) {
    // The sequence swaps the houses itself, in front of the camera.
    startSequence(gc, "HouseUpgradeIE", &GameController::HouseUpgradeIE);
    return;
  }
  setActive(gc.House_1, false);
  setActive(gc.House_2, true);
}

void diamondCollector(GameController& gc) {
  switchProducerButtons(gc, 8);
  gc.OreBuild = true;
  if (gc.Loading) {
    // The sequence shows each bridge in turn and unlocks its site there.
    startSequence(gc, "DrillerIE", &GameController::DrillerIE);
    return;
  }
  unlockBridgeSiteOf(gc.Most2);
  unlockBridgeSiteOf(gc.Most3);
}

void secondBridge(GameController& gc) { gc.Most_2 = true; }
void thirdBridge(GameController& gc) { gc.Most_3 = true; }

void etcoinFarm(GameController& gc) {
  switchProducerButtons(gc, 12);
  gc.EfirFarmBuild = true;
}

using E = ConstructionEffect;
using GC = GameController;
constexpr std::array<EffectRow, 15> kEffects{{
    {E::StiralkaUnlock, "Builder_Stiralka", "Washer", &GC::StiralkaUnlock, washer},
    {E::BitcoinFarmUnlock, "Builder_BitcoinMachine", "Bitcoin_farm", &GC::BitcoinFarmUnlock, bitcoinFarm},
    {E::ObmenBuildVoid, "Builder_Obmenik", "Atm_1", &GC::ObmenBuildVoid, firstExchanger},
    {E::HouseBuildVoid, "Builder_House", "House", &GC::HouseBuildVoid, noSteps},
    {E::Most_1_Build, "Builder_Most_1", "Bridge_1", &GC::Most_1_Build, firstBridge},
    {E::Obmen_2_BuildVoid, "Builder_Obmenik_2", "Atm_2", &GC::Obmen_2_BuildVoid, secondExchanger},
    {E::OrePassiveBuildVoid, "Builder_Ore_Passive", "Diamond_Collector", &GC::OrePassiveBuildVoid, diamondCollector},
    {E::Most_2_Unlock, "Builder_Most_2", "Bridge_2", &GC::Most_2_Unlock, secondBridge},
    {E::Most_3_Unlock, "Builder_Most_3", "Bridge_3", &GC::Most_3_Unlock, thirdBridge},
    {E::Obmen_3_BuildVoid, "Builder_Obmenik_3", "Atm_3", &GC::Obmen_3_BuildVoid, noSteps},
    {E::Obmen_4_BuildVoid, "Builder_Obmenik_4", "Atm_4", &GC::Obmen_4_BuildVoid, noSteps},
    {E::Most_4_Unlock, "Builder_Most_4", "Bridge_4", &GC::Most_4_Unlock, noSteps},
    {E::Most_5_Unlock, "Builder_Most_5", "Bridge_5", &GC::Most_5_Unlock, noSteps},
    {E::EfirFarmUnlock, "Builder_Efir_Passive", "Etcoin_farm", &GC::EfirFarmUnlock, etcoinFarm},
    {E::StatuyaBuildVoid, "Builder_Statuya", "6_statue", &GC::StatuyaBuildVoid, noSteps},
}};

constexpr bool inEnumOrder() {
  for (size_t i = 0; i < kEffects.size(); ++i)
    if (size_t(kEffects[i].effect) != i) return false;
  return true;
}
static_assert(inEnumOrder(), "effect rows follow the enum");

const EffectRow& rowOf(ConstructionEffect effect) { return kEffects[size_t(effect)]; }

}  // namespace

void unlockBridgeSiteOf(const eng::ObjectRef& target) {
  eng::GameObject* parent = target ? target->parent() : nullptr;
  if (auto* site = parent ? parent->getComponent<BuilderSC>() : nullptr) site->UnlockVoid();
}

void runConstructionEffect(GameController& gc, std::string_view siteName) {
  for (const EffectRow& row : kEffects)
    if (row.site == siteName) {
      (gc.*row.operation)();
      return;
    }
}

void applyConstructionEffect(GameController& gc, ConstructionEffect effect) {
  const EffectRow& row = rowOf(effect);
  // Each stage is reported once, when the player finishes it; never for a restored site.
  if (gc.Loading && gc.ADS_SC) gc.ADS_SC->StageFinishAnalitika(std::string(row.stage));
  row.steps(gc);
}

std::string_view constructionEffectSite(ConstructionEffect effect) { return rowOf(effect).site; }
std::string_view constructionEffectStage(ConstructionEffect effect) { return rowOf(effect).stage; }

}  // namespace game
