/*
 * Takes a construction site from loading to finished building. LoadingVoid finds the site's parts
 * by their place in the object tree, then either replays the finish or restores the payments and
 * draws the price. A worker entering or leaving the trigger starts or stops the paying, which the
 * PayTarget base runs through the overrides here, calling BuildingFinish once all is paid.
 * Finishing saves the unlock key, swaps pad for building and unlocks further tiles and sites,
 * which may not have loaded yet. A second later the site component destroys itself.
 */
#include "construction/builder_sc.h"

#include <array>
#include <string>

#include "construction/construction_effects.h"
#include "construction/plitka_controller.h"
#include "construction/price_label_layout.h"
#include "construction/visual_build_sc.h"
#include "construction/worker_contact.h"
#include "core/amount_text.h"
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "sound/sound_names.h"

namespace game {

namespace {

// Indexed by side, so the order must match kMoney = 0 and kOre = 1. BuildingFinish stops routines
// by the same names as the last column.
const std::array<PaySide, PayTarget::kSides> kSiteSides{{
    {Currency::Money, keys::BuildOpenCountDollar, keys::BuildInFlightDollar, "BuildIE_D"},
    {Currency::Ore, keys::BuildOpenCountOre, keys::BuildInFlightOre, "BuildIE_O"},
}};

// Layout of a site's price label by the length of its text.
constexpr std::array<PriceLabelRow, 5> kSiteLabelRows{{
    {-2.8f, 5.0f, 0.8f},
    {-2.41f, 6.5f, 0.8f},
    {-2.2f, 8.26f, 0.8f},
    {-2.06f, 8.71f, 0.75f},
    {-1.88f, 10.52f, 0.65f},
}};

constexpr std::array<std::string_view, 5> kBridgeNames{"Builder_Most_1", "Builder_Most_2", "Builder_Most_3",
                                                      "Builder_Most_4", "Builder_Most_5"};

constexpr double kFinishCleanUp = 1.0;  // seconds until the finished site goes inert

// Passing null through lets lookups be nested: a missing parent gives a null result at the end of
// the chain.
eng::GameObject* childAt(eng::GameObject* o, size_t i) { return o ? o->child(i) : nullptr; }

eng::TextLabel3D* labelAt(eng::GameObject* pad, size_t i) {
  eng::GameObject* o = childAt(pad, i);
  return o ? o->getComponent<eng::TextLabel3D>() : nullptr;
}

void setShown(const eng::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

// Prices 500 and 0 give 0, 0 and 20 give 1, 500 and 20 give 2. A site with no price at all counts
// as Money only.
int32_t BuilderSC::buildTypeOf(int32_t dollar, int32_t ore) {
  if (dollar != 0 && ore != 0) return 2;
  if (ore != 0) return 1;
  return 0;
}

bool BuilderSC::takes(int32_t buildType, int side) {
  return side == kMoney ? buildType == 0 || buildType == 2 : buildType == 1 || buildType == 2;
}

// Decided by exact object name alone, so renaming a bridge object in the scene changes how its
// children are looked up and whether it starts locked.
bool BuilderSC::isBridge() const {
  for (auto name : kBridgeNames)
    if (object().name() == name) return true;
  return false;
}

GameController* BuilderSC::hub() const { return GC.get(); }
const std::array<PaySide, PayTarget::kSides>& BuilderSC::sides() const { return kSiteSides; }
bool BuilderSC::paysIn(int side) const { return takes(BuildType, side); }
// Before loading the kind is not set yet: settling the ledger reads it from the prices.
bool BuilderSC::restoresSide(int side) const {
  return takes(buildTypeOf(Public_BuildCost_Dollar, Public_BuildCost_Ore), side);
}
// BuildingFinish writes this key with the site's index appended and LoadingVoid looks for it, so
// all three must agree.
std::string_view BuilderSC::finishedKey() const { return keys::PrefsBuildUnlock; }

void BuilderSC::LoadingVoid() {
  GC = findGameController(scene());
  BSSC = this;
  BC = object().getComponent<eng::BoxCollider>();

  BuildCost_Dollar = Public_BuildCost_Dollar;
  BuildCost_Ore = Public_BuildCost_Ore;
  // Set before the labels are looked up and the sides restored, since both depend on it.
  BuildType = buildTypeOf(BuildCost_Dollar, BuildCost_Ore);

  const bool bridge = isBridge();
  // A plain site has pad and building as its own children 0 and 1. A bridge has them under its
  // child 0, and its labels two levels below the pad, inside the part that is hidden while locked.
  eng::GameObject* root = bridge ? object().child(0) : &object();
  eng::GameObject* pad = childAt(root, 0);
  eng::GameObject* building = childAt(root, 1);
  MeshPloshadka_Object = pad ? pad->ref() : eng::ObjectRef();
  Building_Object = building ? building->ref() : eng::ObjectRef();
  eng::GameObject* labels = bridge ? childAt(childAt(pad, 0), 0) : pad;
  // The first label serves whichever currency a one-currency site takes; only a site taking both
  // looks for a second.
  BuildPriceText_Dollar = labelAt(labels, 1);
  BuildPriceText_Ore = BuildType == 2 ? labelAt(labels, 2) : nullptr;

  setShown(MeshPloshadka_Object, true);
  setShown(Building_Object, false);
  _Animator = building ? building->getComponent<eng::Animator>() : nullptr;

  // Only the key's presence counts, not its value.
  const bool finished = store().hasKey(keys::indexed(keys::PrefsBuildUnlock, index));
  if (finished) {
    // FinishBool is still false here, so the whole finish runs again on loading: the effect, and
    // the unlocking of the tiles and sites this one opens.
    BuildingFinish();
  } else {
    for (int side = 0; side < kSides; ++side)
      if (takes(BuildType, side)) restoreSide(side);
    // The text is made from the remaining counts, so it follows the restoring of both sides.
    PriceTextToString();
  }

  // Unlock may already be true if a finished site that opens this bridge loaded first; locking it
  // then would undo that. Otherwise the pay zone is off and the pad's contents hidden until
  // UnlockVoid.
  if (bridge && !finished && !Unlock) {
    if (BC) BC->setEnabled(false);
    if (eng::GameObject* gate = childAt(pad, 0)) gate->setActive(false);
  }
}

void BuilderSC::UnlockVoid() {
  // Set even before loading, so that a later LoadingVoid leaves the bridge open.
  Unlock = true;
  if (!BC) {
    // Not loaded yet: the pay zone and the pad as a bridge site has them.
    BC = object().getComponent<eng::BoxCollider>();
    eng::GameObject* pad = childAt(object().child(0), 0);
    MeshPloshadka_Object = pad ? pad->ref() : eng::ObjectRef();
  }
  if (BC) BC->setEnabled(true);
  if (MeshPloshadka_Object)
    if (eng::GameObject* gate = MeshPloshadka_Object->child(0)) gate->setActive(true);
}

void BuilderSC::StartBuild() {
  // The token spawner gets its target before paying starts, so tokens are aimed at this site and
  // not at the one paid before.
  if (GC && GC->VisSC) GC->VisSC->BuildTransform = this;
  startPaying();
}

void BuilderSC::StopBuild() { stopPaying(); }

void BuilderSC::onTriggerEnter(eng::Collider& other) {
  if (isWorkerBody(other)) StartBuild();
}

void BuilderSC::onTriggerExit(eng::Collider& other) {
  if (isWorkerBody(other)) StopBuild();
}

// The hub receives only the index, so the charge reaches the right site only if index identifies
// it there. Without a hub nothing is charged.
void BuilderSC::chargeThroughHub(int side) {
  if (!GC) return;
  if (side == kMoney)
    GC->BuildVoidDollar(index);
  else
    GC->BuildVoidOre(index);
}

void BuilderSC::afterPayingWait(int side) {
  if (side == kOre) scene().services().log->debug(std::to_string(BuildCount_Ore_Proverka));
}

void BuilderSC::BuildingFinish() {
  // Both loading and the last payment lead here; the flag lets the finish run once per component.
  if (FinishBool) return;
  FinishBool = true;
  store().setInt(keys::indexed(keys::PrefsBuildUnlock, index), 1);
  setShown(MeshPloshadka_Object, false);
  setShown(Building_Object, true);
  startRoutine("FinishIE", FinishIE());
  if (GC) runConstructionEffect(*GC, object().name());
  // Empty references are skipped, so a list may hold gaps.
  for (auto& tile : PlitkaUnlock)
    if (tile) tile->UnlockVoid();
  for (auto& site : BuildingUnlock)
    if (site) site->UnlockVoid();
  if (GC) {
    if (GC->MoneyAnimator) GC->MoneyAnimator->setSpeed(1);
    GC->HightVibr();
    GC->playSound(sound::kBuilding);
  }
  stopRoutines("BuildIE_D");
  stopRoutines("BuildIE_O");
}

// The wait leaves the building's animation one second to play before its animator is removed. The
// record for the hub is copied from this component's fields, so it is added before the component
// is destroyed.
eng::Routine BuilderSC::FinishIE() {
  co_await eng::WaitSeconds(kFinishCleanUp);
  // The building keeps the pose its animation reached; the site takes no further part.
  // The hub keeps what it was, so that tools can still read its price and counts.
  if (_Animator) scene().destroy(_Animator.get());
  if (BC) scene().destroy(BC.get());
  if (GC)
    GC->FinishedSites.push_back({object().ref(), index, BuildType, Public_BuildCost_Dollar, Public_BuildCost_Ore,
                                 BuildCount_Dollar, BuildCount_Ore, BuildCount_Dollar_Proverka,
                                 BuildCount_Ore_Proverka, Unlock});
  scene().destroy(this);
}

void BuilderSC::PriceTextToString() {
  auto show = [](eng::TextLabel3D* label, int32_t amount) {
    if (label) label->text = compactAmountTextThousands(amount);
  };
  eng::TextLabel3D* first = BuildPriceText_Dollar.get();
  // One-currency sites use the first label only, at depth 0, even when the amount is Ore.
  if (BuildType != 2) {
    show(first, BuildType == 0 ? BuildCount_Dollar : BuildCount_Ore);
    if (first) layOutPriceLabel(*first, kSiteLabelRows, 0);
    return;
  }
  eng::TextLabel3D* second = BuildPriceText_Ore.get();
  show(first, BuildCount_Dollar);
  show(second, BuildCount_Ore);
  // With Money at 0 and Ore at 40, the first label is hidden and the second flattened, as it now
  // stands alone. With both at 0, both are hidden.
  if (BuildCount_Dollar <= 0) {
    setLabelShown(first, false);
    if (second) flattenPriceLabel(*second);
  }
  if (BuildCount_Ore <= 0) {
    setLabelShown(second, false);
    if (first) flattenPriceLabel(*first);
  }
  // Depth is read after any flattening, so the layout works with the label's current state.
  if (first) layOutPriceLabel(*first, kSiteLabelRows, labelDepth(*first));
  if (second) layOutPriceLabel(*second, kSiteLabelRows, labelDepth(*second));
}

// The registered names are plain strings: renaming a member in C++ does not change the name it is
// known by here.
void BuilderSC::describe(eng::TypeBuilder<BuilderSC>& t) {
  t.field("BC", &BuilderSC::BC)
      .field("GC", &BuilderSC::GC)
      .field("BSSC", &BuilderSC::BSSC)
      .field("Public_BuildCost_Dollar", &BuilderSC::Public_BuildCost_Dollar)
      .field("Public_BuildCost_Ore", &BuilderSC::Public_BuildCost_Ore)
      .field("BuildCost_Dollar", &BuilderSC::BuildCost_Dollar)
      .field("BuildCost_Ore", &BuilderSC::BuildCost_Ore)
      .field("BuildType", &BuilderSC::BuildType)
      .field("BuildCount_Dollar", &BuilderSC::BuildCount_Dollar)
      .field("BuildCount_Ore", &BuilderSC::BuildCount_Ore)
      .field("BuildCount_Dollar_Proverka", &BuilderSC::BuildCount_Dollar_Proverka)
      .field("BuildCount_Ore_Proverka", &BuilderSC::BuildCount_Ore_Proverka)
      .field("BuildPriceText_Dollar", &BuilderSC::BuildPriceText_Dollar)
      .field("BuildPriceText_Ore", &BuilderSC::BuildPriceText_Ore)
      .field("MeshPloshadka_Object", &BuilderSC::MeshPloshadka_Object)
      .field("Building_Object", &BuilderSC::Building_Object)
      .field("_Animator", &BuilderSC::_Animator)
      .field("PlitkaUnlock", &BuilderSC::PlitkaUnlock)
      .field("BuildingUnlock", &BuilderSC::BuildingUnlock)
      .field("Unlock", &BuilderSC::Unlock)
      .field("index", &BuilderSC::index)
      .field("FinishBool", &BuilderSC::FinishBool);
  t.method("LoadingVoid", &BuilderSC::LoadingVoid)
      .method("UnlockVoid", &BuilderSC::UnlockVoid)
      .method("StartBuild", &BuilderSC::StartBuild)
      .method("StopBuild", &BuilderSC::StopBuild)
      .method("BuildGC_D", &BuilderSC::BuildGC_D)
      .method("BuildGC_O", &BuilderSC::BuildGC_O)
      .method("ProverkaDollar", &BuilderSC::ProverkaDollar)
      .method("ProverkaOre", &BuilderSC::ProverkaOre);
}

}  // namespace game
