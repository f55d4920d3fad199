/*
 * Takes a tile from locked to open. LoadingVoid finds its parts by child position and derives Type
 * from the two prices; PostLoading then finishes a tile saved as open or restores its counts. In
 * play the pay zone calls PlitkaOpenStart and PlitkaOpenStop, charges go through the hub, and
 * allPaid leads to PlitkaOpenFinish, which saves the opening and unlocks the linked tiles and
 * building.
 */
#include "construction/plitka_controller.h"

#include <array>
#include <string>

#include "construction/builder_sc.h"
#include "construction/open_sc.h"
#include "construction/price_label_layout.h"
#include "construction/visual_build_sc.h"
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/store/settings_store.h"
#include "sound/sound_names.h"

namespace game {

namespace {

// A row's position is its side number, so the Bitcoin row has to stand where kBitcoin says. The
// routine names are repeated in PlitkaOpenFinish and must stay equal to those there.
const std::array<PaySide, PayTarget::kSides> kTileSides{{
    {Currency::Bitcoin, keys::PlitkaOpenCountB, keys::PlitkaInFlightB, "BuildIE_B"},
    {Currency::Efir, keys::PlitkaOpenCountE, keys::PlitkaInFlightE, "BuildIE_E"},
}};

// Layout of a tile's price label by the length of its text.
constexpr std::array<PriceLabelRow, 3> kTileLabelRows{{
    {-2.65f, 4.6f, 0.8f},
    {-2.7f, 6.1f, 0.8f},
    {-2.15f, 8.0f, 0.8f},
}};

// A two-currency sign: the higher price's label in front, its copy behind.
constexpr float kFrontDepth = 3;
constexpr float kBackDepth = -3;

// Passes null through, so lookups can be nested and a missing level simply yields null at the end.
eng::GameObject* childAt(eng::GameObject* o, size_t i) { return o ? o->child(i) : nullptr; }

void setShown(const eng::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

GameController* PlitkaController::hub() const { return GC.get(); }
const std::array<PaySide, PayTarget::kSides>& PlitkaController::sides() const { return kTileSides; }
// Type 0 pays in Bitcoin, 1 in Efir and 2 in both, which starts two paying routines side by side.
bool PlitkaController::paysIn(int side) const {
  return side == kBitcoin ? Type == 0 || Type == 2 : Type == 1 || Type == 2;
}
std::string_view PlitkaController::finishedKey() const { return keys::PrefsPlitkaUnlock; }

void PlitkaController::showCurrency(eng::TextLabel3D& label, eng::GameObject& icon, const eng::Color& image) {
  icon.setParent(&label.object(), true);
  if (auto* mesh = icon.getComponent<eng::MeshRenderer>()) mesh->color = image;
}

// Relies on the order of the children: 0 is the blocking object, 1 the opened floor, 2 the sign, 3
// the pay zone. On the sign's panel, child 0 is the label and child 2 the icon. Reordering them in
// the scene breaks the lookup.
void PlitkaController::LoadingVoid() {
  GC = findGameController(scene());
  eng::GameObject* sign = object().child(2);
  OpoveshenieObject = sign ? sign->ref() : eng::ObjectRef();
  if (eng::GameObject* zone = object().child(3)) OpenScript = zone->getComponent<OpenSC>();
  if (OpenScript) OpenScript->PC = this;

  eng::GameObject* panel = childAt(childAt(sign, 0), 0);
  eng::GameObject* labelObject = childAt(panel, 0);
  eng::GameObject* icon = childAt(panel, 2);
  eng::TextLabel3D* label = labelObject ? labelObject->getComponent<eng::TextLabel3D>() : nullptr;
  const bool bitcoin = PlitkaOpenCost_Bitcoin != 0;
  const bool efir = PlitkaOpenCost_Efir != 0;
  if (label && icon) {
    if (bitcoin && efir) {
      // The higher price (Bitcoin on a tie) on the sign's own label, the other on a copy.
      const bool bitcoinFirst = PlitkaOpenCost_Bitcoin >= PlitkaOpenCost_Efir;
      showCurrency(*label, *icon, bitcoinFirst ? BitcoinImage : EfirImage);
      // Cloned only after showCurrency has hung the icon under the label, so the copy brings an
      // icon of its own, which is recoloured for the other currency.
      eng::GameObject* copyObject = scene().clone(*labelObject, panel);
      eng::TextLabel3D* copy = copyObject->getComponent<eng::TextLabel3D>();
      if (eng::GameObject* copyIcon = copyObject->child(0))
        if (auto* mesh = copyIcon->getComponent<eng::MeshRenderer>()) mesh->color = bitcoinFirst ? EfirImage : BitcoinImage;
      // With prices of 500 Bitcoin and 80 Efir, the original label shows Bitcoin in front and the
      // copy Efir behind; with 80 and 500 they trade places. PlitkaPriceText is not set here, as
      // PriceTextToString uses the pair for Type 2.
      PlitkaPriceText_Bitcoin = bitcoinFirst ? label : copy;
      PlitkaPriceText_Efir = bitcoinFirst ? copy : label;
      const eng::Vec3 p = labelObject->localPosition();
      labelObject->setLocalPosition(eng::Vec3(p.x, p.y, kFrontDepth));
      copyObject->setLocalPosition(eng::Vec3(p.x, p.y, kBackDepth));
      Type = 2;
    } else if (bitcoin) {
      showCurrency(*label, *icon, BitcoinImage);
      PlitkaPriceText_Bitcoin = label;
      PlitkaPriceText = label;
      Type = 0;
    } else {
      // A tile with neither price also lands here and counts as an Efir tile.
      showCurrency(*label, *icon, EfirImage);
      PlitkaPriceText_Efir = label;
      PlitkaPriceText = label;
      Type = 1;
    }
  } else {
    // Type is needed even without a label or icon, since paysIn depends on it. The label
    // references then stay unset and the price display skips them.
    Type = bitcoin && efir ? 2 : (bitcoin ? 0 : 1);
  }

  if (eng::GameObject* block = object().child(0)) BlockCollider = block->ref();
  if (eng::GameObject* floor = object().child(1)) PlitkaOpenMesh = floor->ref();
  setShown(PlitkaOpenMesh, false);
}

void PlitkaController::PostLoading() {
  // The key's presence alone marks the tile as open. settleLedger may have written it moments
  // earlier, for a tile whose last tokens were in the air when the game ended.
  if (store().hasKey(keys::indexed(keys::PrefsPlitkaUnlock, index))) {
    PlitkaOpenFinish();
    return;
  }
  // Both sides are restored whatever Type says, because credit looks at both remaining counts
  // before it finishes the tile.
  for (int side = 0; side < kSides; ++side) restoreSide(side);
  PriceTextToString();
}

void PlitkaController::UnlockVoid() {
  // Several tiles may lead to the same one. If it is already open, a neighbour finishing later
  // must not bring its sign and pay zone back.
  if (Unlock || Building) return;
  setShown(OpoveshenieObject, true);
  if (OpenScript) OpenScript->object().setActive(true);
  Unlock = true;
}

void PlitkaController::PlitkaOpenStart() {
  // The spawner has to know the tile before paying starts, since a paying routine charges before
  // its first wait.
  if (GC && GC->VisSC) GC->VisSC->PlitkaTransform = this;
  startPaying();
}

void PlitkaController::PlitkaOpenStop() { stopPaying(); }

// The charge travels by number: the hub looks index up in its tile registry and comes back to this
// tile, so index must match its place there.
void PlitkaController::chargeThroughHub(int side) {
  if (!GC) return;
  if (side == kBitcoin)
    GC->PlitkaVoid_B(index);
  else
    GC->PlitkaVoid_E(index);
}

// Tokens still in the air can land after the tile has opened, and credit then calls this again.
// Without the test the tile would be counted and saved twice.
void PlitkaController::allPaid() {
  if (!Building) PlitkaOpenFinish();
}

// Serves both a tile just paid off and one restored at start-up, where writing the key again
// changes nothing.
void PlitkaController::PlitkaOpenFinish() {
  if (OpenScript) OpenScript->object().setActive(false);
  setShown(OpoveshenieObject, false);
  setShown(BlockCollider, false);
  setShown(PlitkaOpenMesh, true);
  Building = true;
  store().setInt(keys::indexed(keys::PrefsPlitkaUnlock, index), 1);
  for (auto& tile : PlitkaUnlock)
    if (tile) tile->UnlockVoid();
  if (BuildingUnlock) BuildingUnlock->UnlockVoid();
  if (GC) {
    if (GC->BitCoinAnimator) GC->BitCoinAnimator->setSpeed(1);
    GC->PlitkaOpen();
    GC->HightVibr();
    GC->playSound(sound::kTile);
  }
  // Paying is ended here and not left to the zone's exit, since the zone was switched off above.
  // Both names are stopped whatever the Type.
  stopRoutines("BuildIE_B");
  stopRoutines("BuildIE_E");
}

// Shows what is left to pay, not the price, so it has to run after each change of the remaining
// counts; credit does this through refreshLabels.
void PlitkaController::PriceTextToString() {
  auto show = [](eng::TextLabel3D* label, int32_t amount) {
    if (label) label->text = std::to_string(amount);
  };
  if (Type != 2) {
    eng::TextLabel3D* label = PlitkaPriceText.get();
    show(label, Type == 0 ? PlitkaOpenCount_Bitcoin : PlitkaOpenCount_Efir);
    if (label) layOutPriceLabel(*label, kTileLabelRows, 0);
    return;
  }
  eng::TextLabel3D* bitcoin = PlitkaPriceText_Bitcoin.get();
  eng::TextLabel3D* efir = PlitkaPriceText_Efir.get();
  show(bitcoin, PlitkaOpenCount_Bitcoin);
  show(efir, PlitkaOpenCount_Efir);
  // Each label of the pair is laid out with its own current depth, which keeps one in front and
  // one behind, while a single label uses 0.
  if (bitcoin) layOutPriceLabel(*bitcoin, kTileLabelRows, labelDepth(*bitcoin));
  if (efir) layOutPriceLabel(*efir, kTileLabelRows, labelDepth(*efir));
  // Once one currency is paid, its label goes and the other is flattened: with 0 Bitcoin and 40
  // Efir left, only the Efir label remains. This follows the layout, which runs afresh on every
  // refresh and would otherwise have the last word.
  if (PlitkaOpenCount_Bitcoin <= 0) {
    setLabelShown(bitcoin, false);
    if (efir) flattenPriceLabel(*efir);
  }
  if (PlitkaOpenCount_Efir <= 0) {
    setLabelShown(efir, false);
    if (bitcoin) flattenPriceLabel(*bitcoin);
  }
}

void PlitkaController::describe(eng::TypeBuilder<PlitkaController>& t) {
  // Prices, links and images are open to writing, while the counts and the parts found by
  // LoadingVoid can only be read.
  t.readOnly("OpoveshenieObject", &PlitkaController::OpoveshenieObject)
      .readOnly("OpenScript", &PlitkaController::OpenScript)
      .readOnly("GC", &PlitkaController::GC)
      .readOnly("PlitkaOpenMesh", &PlitkaController::PlitkaOpenMesh)
      .readOnly("BlockCollider", &PlitkaController::BlockCollider)
      .field("PlitkaOpenCost_Bitcoin", &PlitkaController::PlitkaOpenCost_Bitcoin)
      .field("PlitkaOpenCost_Efir", &PlitkaController::PlitkaOpenCost_Efir)
      .readOnly("PlitkaOpenCount_Bitcoin", &PlitkaController::PlitkaOpenCount_Bitcoin)
      .readOnly("PlitkaOpenCount_Efir", &PlitkaController::PlitkaOpenCount_Efir)
      .readOnly("PlitkaOpenCount_Proverka_Bitcoin", &PlitkaController::PlitkaOpenCount_Proverka_Bitcoin)
      .readOnly("PlitkaOpenCount_Proverka_Efir", &PlitkaController::PlitkaOpenCount_Proverka_Efir)
      .readOnly("PlitkaPriceText", &PlitkaController::PlitkaPriceText)
      .readOnly("PlitkaPriceText_Bitcoin", &PlitkaController::PlitkaPriceText_Bitcoin)
      .readOnly("PlitkaPriceText_Efir", &PlitkaController::PlitkaPriceText_Efir)
      .readOnly("Unlock", &PlitkaController::Unlock)
      .field("PlitkaUnlock", &PlitkaController::PlitkaUnlock)
      .field("BuildingUnlock", &PlitkaController::BuildingUnlock)
      .field("index", &PlitkaController::index)
      .field("Building", &PlitkaController::Building)
      .readOnly("Type", &PlitkaController::Type)
      .field("EfirImage", &PlitkaController::EfirImage)
      .field("BitcoinImage", &PlitkaController::BitcoinImage);
  t.method("LoadingVoid", &PlitkaController::LoadingVoid)
      .method("PostLoading", &PlitkaController::PostLoading)
      .method("UnlockVoid", &PlitkaController::UnlockVoid)
      .method("PlitkaOpenStart", &PlitkaController::PlitkaOpenStart)
      .method("PlitkaOpenStop", &PlitkaController::PlitkaOpenStop)
      .method("BuildGC_B", &PlitkaController::BuildGC_B)
      .method("BuildGC_E", &PlitkaController::BuildGC_E)
      .method("ProverkaB", &PlitkaController::ProverkaB)
      .method("ProverkaE", &PlitkaController::ProverkaE);
}

}  // namespace game
