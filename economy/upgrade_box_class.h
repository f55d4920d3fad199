#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace game {

class GameController;

// One row of the house menu's upgrades: it raises one number of the game (a tool's
// force, the magnet's reach, a producer's speed or capacity) a level at a time. A
// record the hub drives, kept on the row's own UI object; it has no hooks of its own.
// Level, cost and value live in the store, keyed by the row's position in the hub's
// Upgrades. There is no top level: past its tables a row grows by their last steps.
class Upgrade_Box_Class : public eng::Component {
 public:
  std::string Name;    // selects the tables and the target
  std::string NameP;   // copy of Name taken at start; selects the target
  eng::Ref<eng::UiText> LevelText;
  int32_t Level = 0;
  eng::Ref<eng::UiText> DescriptionText;
  eng::Ref<eng::UiText> CostText;
  eng::Ref<eng::UiButton> UpgradeButton;  // interactable only while the wallet covers the cost
  std::vector<int32_t> Public_Cost_Box;   // entry L: cost from level L to L+1
  int32_t Cost = 0;                       // cost of the next level
  std::vector<int32_t> Cost_Box;          // the cost table in use
  std::vector<float> Public_Value_Box;    // entry L: value at level L
  float Value = 0;                        // applied to the target
  std::vector<float> Value_Box;           // the value table in use
  int32_t index = 0;                      // position in the hub's Upgrades
  bool ZaEfir = false;                    // paid in Efir, else in Bitcoin
  eng::Ref<GameController> GC;

  bool wantsUpdates() const override { return false; }

  // Scene start: tables, saved level, cost and value, labels, and the value applied.
  void StartVoid(int32_t _index);
  // One level up: saved and applied. Payment is the caller's business.
  void UpgradeVoid();
  int32_t CostReturn() const { return Cost; }
  // The buy button is interactable exactly while the row's wallet covers the cost.
  void CostProverka(int32_t Bitcoin, int32_t Efir);
  // The value the next level brings.
  float NextValue() const;

  static void describe(eng::TypeBuilder<Upgrade_Box_Class>& t);

 private:
  void buildTables();
  void writeLevel();
  void writeCost();
  void writeDescription();
  void apply();
};

}  // namespace game
