/*
 * Keeps one upgrade row's level, cost and value in step with the store, the row's labels and the
 * game number it raises. StartVoid comes first: it sets index, from which every store key is
 * formed, builds the working tables and restores the saved numbers, with the tables as fallback.
 * UpgradeVoid then moves all three numbers by one level and saves each. Both end in apply, which
 * hands Value to the hub's setter for this row.
 */
#include "economy/upgrade_box_class.h"

#include "core/game_controller.h"
#include "core/save_keys.h"
#include "economy/upgrade_tables.h"
#include "economy/upgrade_text.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"

namespace game {

namespace {

eng::SettingsStore& storeOf(const eng::Component& c) { return *c.scene().services().store; }

}  // namespace

void Upgrade_Box_Class::buildTables() {
  const upgrade::RowKind* kind = upgrade::rowKind(Name);
  // These two starting values are also the fallback: with no template row present, the row's own
  // costs are copied unmultiplied.
  const Upgrade_Box_Class* source = this;
  int32_t factor = 1;
  if (kind && kind->templateRow != upgrade::kOwnTables) {
    const size_t t = size_t(kind->templateRow);
    if (GC && t < GC->Upgrades.size() && GC->Upgrades[t]) {
      const auto& rows = GC->Upgrades;
      // Only the template's Public_ tables are read, and building never writes those, so the
      // result does not depend on whether the template row has started.
      source = rows[t].get();
      factor = kind->costFactor;
    } else {
      scene().services().log->warn("upgrade row \"" + Name + "\": no template row at " + std::to_string(t) +
                                   "; its own tables are used");
    }
  }
  Cost_Box.assign(source->Public_Cost_Box.size(), 0);
  // Widened to 64 bits before multiplying, so a doubled cost stops at the 32-bit limit:
  // 1,500,000,000 times 2 becomes 2,147,483,647.
  for (size_t i = 0; i < Cost_Box.size(); ++i)
    Cost_Box[i] = upgrade::saturatedSum(int64_t(source->Public_Cost_Box[i]) * factor, 0);
  Value_Box = source->Public_Value_Box;
}

void Upgrade_Box_Class::StartVoid(int32_t _index) {
  index = _index;
  NameP = Name;
  auto& store = storeOf(*this);
  const std::string levelKey = keys::indexed(keys::UpgradeLevel, index);
  // The level has to be known before cost and value, because whichever of those is not saved is
  // looked up by it.
  Level = store.hasKey(levelKey) ? store.getInt(levelKey) : keys::kUpgradeLevelDefault;
  writeLevel();
  buildTables();
  // Saved cost and value win over the tables, so a level past their end comes back as it was.
  const std::string costKey = keys::indexed(keys::UpgradeCost, index);
  Cost = store.hasKey(costKey) ? store.getInt(costKey) : upgrade::tableEntry(Cost_Box, Level);
  writeCost();
  const std::string valueKey = keys::indexed(keys::UpgradeValue, index);
  Value = store.hasKey(valueKey) ? store.getFloat(valueKey) : upgrade::tableEntry(Value_Box, Level);
  writeDescription();
  apply();
}

void Upgrade_Box_Class::UpgradeVoid() {
  auto& store = storeOf(*this);
  Level = upgrade::saturatedSum(Level, 1);
  writeLevel();
  store.setInt(keys::indexed(keys::UpgradeLevel, index), Level);
  // Past the table the cost grows from its own previous value. With costs 100, 150, 250, level 3
  // costs 250 + 100 = 350 and level 4 costs 450.
  if (Level >= 0 && size_t(Level) < Cost_Box.size())
    Cost = Cost_Box[size_t(Level)];
  else
    Cost = upgrade::saturatedSum(Cost, upgrade::lastStep(Cost_Box));
  store.setInt(keys::indexed(keys::UpgradeCost, index), Cost);
  writeCost();
  if (Level >= 0 && size_t(Level) < Value_Box.size())
    Value = Value_Box[size_t(Level)];
  else
    Value += upgrade::lastStep(Value_Box);
  // Must follow the updates of Level and Value, since NextValue reads both.
  writeDescription();
  store.setFloat(keys::indexed(keys::UpgradeValue, index), Value);
  apply();
}

// The entry after Level must exist, so values 1, 2, 4 give 4 at level 1 but 4 + 2 = 6 at level 2.
// The size is made signed before subtracting 1; unsigned, an empty table would wrap to a huge
// bound.
float Upgrade_Box_Class::NextValue() const {
  if (Level >= 0 && int64_t(Level) < int64_t(Value_Box.size()) - 1) return Value_Box[size_t(Level) + 1];
  return Value + upgrade::lastStep(Value_Box);
}

void Upgrade_Box_Class::CostProverka(int32_t Bitcoin, int32_t Efir) {
  if (UpgradeButton) UpgradeButton->interactable = (ZaEfir ? Efir : Bitcoin) >= Cost;
}

void Upgrade_Box_Class::writeLevel() {
  if (LevelText) LevelText->text = upgrade::levelText(Level);
}

void Upgrade_Box_Class::writeCost() {
  if (!CostText) return;
  CostText->text = upgrade::costText(Cost);
  // Costs of 1000 or less yield no size, and the label then keeps the one it has.
  if (auto size = upgrade::costFontSize(Cost)) CostText->fontSize = *size;
}

void Upgrade_Box_Class::writeDescription() {
  if (DescriptionText) DescriptionText->text = upgrade::descriptionText(Value, NextValue());
}

// Looks up NameP, the copy made in StartVoid, whereas buildTables uses Name. GC must be set before
// StartVoid, or the restored value reaches nothing.
void Upgrade_Box_Class::apply() {
  // A name outside the table applies nothing.
  if (const upgrade::RowKind* kind = upgrade::rowKind(NameP); kind && GC) (GC.get()->*kind->apply)(Value);
}

void Upgrade_Box_Class::describe(eng::TypeBuilder<Upgrade_Box_Class>& t) {
  t.field("Name", &Upgrade_Box_Class::Name)
      .field("NameP", &Upgrade_Box_Class::NameP)
      .field("LevelText", &Upgrade_Box_Class::LevelText)
      .field("Level", &Upgrade_Box_Class::Level)
      .field("DescriptionText", &Upgrade_Box_Class::DescriptionText)
      .field("CostText", &Upgrade_Box_Class::CostText)
      .field("UpgradeButton", &Upgrade_Box_Class::UpgradeButton)
      .field("Public_Cost_Box", &Upgrade_Box_Class::Public_Cost_Box)
      .field("Cost", &Upgrade_Box_Class::Cost)
      .field("Cost_Box", &Upgrade_Box_Class::Cost_Box)
      .field("Public_Value_Box", &Upgrade_Box_Class::Public_Value_Box)
      .field("Value", &Upgrade_Box_Class::Value)
      .field("Value_Box", &Upgrade_Box_Class::Value_Box)
      .field("index", &Upgrade_Box_Class::index)
      .field("ZaEfir", &Upgrade_Box_Class::ZaEfir)
      .field("GC", &Upgrade_Box_Class::GC);
  t.method("StartVoid", &Upgrade_Box_Class::StartVoid).method("UpgradeVoid", &Upgrade_Box_Class::UpgradeVoid);
}

}  // namespace game
