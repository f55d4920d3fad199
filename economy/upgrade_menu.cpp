/*
 * Runs the upgrade rows on behalf of the hub: places their panel, starts them, and raises one when
 * it is bought or won. startRows has to come before buy or winByVideo, because it gives each row
 * its hub and store index. Both ways of raising a row go through UpgradeVoid and then recheck
 * every buy button.
 */
#include "economy/upgrade_menu.h"

#include "core/game_controller.h"
#include "economy/upgrade_box_class.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace game::upgrade {

namespace {

constexpr size_t kVideoButtonChild = 5;  // child of the first row's button parent placed beside the button

// Turns a position from outside into a row; null covers a negative index, one past the end and an
// empty slot alike.
Upgrade_Box_Class* rowAt(GameController& gc, int32_t row) {
  if (row < 0 || size_t(row) >= gc.Upgrades.size()) return nullptr;
  return gc.Upgrades[size_t(row)].get();
}

void warn(GameController& gc, const std::string& message) { gc.scene().services().log->warn(message); }

}  // namespace

void layOutMenu(GameController& gc, const MenuLayout& layout) {
  Upgrade_Box_Class* first = rowAt(gc, 0);
  if (!first || !first->UpgradeButton) return;
  eng::GameObject& button = first->UpgradeButton->object();
  eng::GameObject* panel = button.parent();
  if (!panel) return;
  panel->setLocalPosition({layout.panelX, layout.panelY, panel->localPosition().z});
  panel->setLocalScale({layout.panelScale, layout.panelScale, layout.panelScale});
  // Read back so that only the height changes; the neighbouring child also takes this z.
  const eng::Vec3 b = button.localPosition();
  button.setLocalPosition({b.x, layout.buttonY, b.z});
  if (eng::GameObject* beside = panel->child(kVideoButtonChild))
    beside->setLocalPosition({layout.besideX, layout.buttonY, b.z});
}

void startRows(GameController& gc) {
  for (size_t k = 0; k < gc.Upgrades.size(); ++k) {
    Upgrade_Box_Class* row = gc.Upgrades[k].get();
    if (!row) continue;
    // StartVoid ends by applying the value through GC, so the hub goes in first. Skipped empty
    // slots still count in k, which keeps each row's store keys tied to its position.
    row->GC = &gc;
    row->StartVoid(int32_t(k));
  }
}

void refreshButtons(GameController& gc) {
  for (auto& row : gc.Upgrades)
    if (row) row->CostProverka(gc.BitcoinInt, gc.EfirInt);
}

void buy(GameController& gc, int32_t index) {
  Upgrade_Box_Class* row = rowAt(gc, index);
  if (!row) {
    warn(gc, "no upgrade row " + std::to_string(index) + " to buy");
    return;
  }
  // The button is only a hint: a call the wallet does not cover changes nothing.
  const bool efir = row->ZaEfir;
  // Copied before UpgradeVoid replaces row->Cost with the next level's cost; the wallet pays the
  // old one.
  const int32_t cost = row->Cost;
  int32_t& wallet = efir ? gc.EfirInt : gc.BitcoinInt;
  if (wallet < cost) {
    warn(gc, "upgrade \"" + row->Name + "\" not bought: it costs " + std::to_string(cost) + (efir ? " Efir" : " Bitcoin") +
                 " and the wallet holds " + std::to_string(wallet));
    return;
  }
  row->UpgradeVoid();
  // Paid directly, without the counter's bump.
  gc.walletPlusQuietly(efir ? Currency::Efir : Currency::Bitcoin, -cost);
  refreshButtons(gc);
}

void winByVideo(GameController& gc, int32_t index) {
  Upgrade_Box_Class* row = rowAt(gc, index);
  if (!row) {
    warn(gc, "a video won upgrade row " + std::to_string(index) + ", which the menu does not have");
    return;
  }
  row->UpgradeVoid();
  // No balance moved, but this row's cost did, so its button may have to change.
  refreshButtons(gc);
}

}  // namespace game::upgrade
