// GameController: the registries of build sites and tiles, their start-up, the charge
// operations and the opened-tile count. The logic lives in this folder; these are the
// hub's entry points into it.
#include "construction/builder_sc.h"
#include "construction/payment_steps.h"
#include "construction/plitka_controller.h"
#include "construction/visual_build_sc.h"
#include "core/game_controller.h"

namespace game {

namespace {

// Null stands for a negative index, one past the end, or an entry that holds nothing;
// chargePaymentStep takes it as "charge nothing". With three entries, only 0 to 2 reach the
// vector.
template <class T>
T* registryAt(const std::vector<eng::Ref<T>>& box, int32_t index) {
  if (index < 0 || size_t(index) >= box.size()) return nullptr;
  return box[size_t(index)].get();
}

// A tagged object without a T still takes a slot, as an empty reference, so positions follow the
// scene search and loops over the result have to test each entry.
template <class T>
std::vector<eng::Ref<T>> registryOf(eng::Scene& scene, std::string_view tag) {
  std::vector<eng::Ref<T>> box;
  for (eng::GameObject* o : scene.findAllWithTag(tag)) box.push_back(o->getComponent<T>());
  return box;
}

}  // namespace

void GameController::startConstruction() {
  std::vector<eng::Ref<BuilderSC>> sites = registryOf<BuilderSC>(scene(), "BuildingController");
  PlitkaController_Box = registryOf<PlitkaController>(scene(), "PlitkaControllerTag");
  // The index is the tile's place in the tag search and part of its save keys, so it is set before
  // any ledger or count is read. A changed search order would give a tile another tile's progress.
  for (size_t i = 0; i < PlitkaController_Box.size(); ++i)
    if (auto& tile = PlitkaController_Box[i]) tile->index = int32_t(i);
  for (size_t k = 0; k < sites.size(); ++k)
    if (auto& site = sites[k]) site->index = int32_t(k);

  // Steps still in the air when the game last ended land now, before anything restores.
  for (auto& tile : PlitkaController_Box)
    if (tile) tile->settleLedger();
  for (auto& site : sites)
    if (site) site->settleLedger();

  // Two passes are needed: PostLoading of an opened tile unlocks other tiles, and UnlockVoid uses
  // the sign and zone that their LoadingVoid has to find first.
  for (auto& tile : PlitkaController_Box)
    if (tile) tile->LoadingVoid();
  for (auto& tile : PlitkaController_Box)
    if (tile) tile->PostLoading();
  // Sites load last, after opened tiles have unlocked the sites they lead to and raised the tile
  // count that the first exchanger's effect reads.
  BuilderSC_Box = std::move(sites);
  for (auto& site : BuilderSC_Box)
    if (site) site->LoadingVoid();
}

// Searches by the stored index, not by position in the list. The pointer leads into the hub's own
// list, so use it before that list changes.
const FinishedSite* GameController::finishedSite(int32_t index) const {
  for (const FinishedSite& f : FinishedSites)
    if (f.index == index) return &f;
  return nullptr;
}

void GameController::BuildVoidDollar(int32_t index) {
  chargePaymentStep(*this, registryAt(BuilderSC_Box, index), Currency::Money);
}
void GameController::BuildVoidOre(int32_t index) {
  chargePaymentStep(*this, registryAt(BuilderSC_Box, index), Currency::Ore);
}
// Tiles have their own registry, so tile 2 and site 2 are different targets. The currency selects
// the side, and a target without that side is left alone.
void GameController::PlitkaVoid_B(int32_t index) {
  chargePaymentStep(*this, registryAt(PlitkaController_Box, index), Currency::Bitcoin);
}
void GameController::PlitkaVoid_E(int32_t index) {
  chargePaymentStep(*this, registryAt(PlitkaController_Box, index), Currency::Efir);
}
// Tiles restored as open pass through here as well as newly paid ones, so the count builds up
// during start-up.
void GameController::PlitkaOpen() { ++PlitkaCount; }

void GameController::describeConstruction(eng::TypeBuilder<GameController>& t) {
  t.field("PlitkaController_Box", &GameController::PlitkaController_Box)
      .field("BuilderSC_Box", &GameController::BuilderSC_Box)
      .field("VisualBuild", &GameController::VisualBuild)
      .field("VisSC", &GameController::VisSC)
      .readOnly("PlitkaCount", &GameController::PlitkaCount);
  t.method("BuildVoidDollar", &GameController::BuildVoidDollar)
      .method("BuildVoidOre", &GameController::BuildVoidOre)
      .method("PlitkaVoid_B", &GameController::PlitkaVoid_B)
      .method("PlitkaVoid_E", &GameController::PlitkaVoid_E)
      .method("PlitkaOpen", &GameController::PlitkaOpen);
}

}  // namespace game
