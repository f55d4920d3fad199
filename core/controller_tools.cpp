// GameController: the tool in hand, always the big gold one.
#include "core/game_controller.h"
#include "core/scene_switch.h"
#include "player/player_magnite.h"
#include "player/player_trigger.h"
#include "world/node_damage.h"

namespace game {

namespace {
constexpr size_t kAxeModel = 3;
constexpr size_t kPickaxeModel = 7;
}  // namespace

void GameController::SmenaTool() { SmenaTopora(Kirka); }

// The argument alone decides the tool; the Kirka field is not written here, so a later SmenaTool()
// returns to what that field holds.
void GameController::SmenaTopora(bool kirka) {
  for (auto& model : AxeBox) setActive(model, false);
  if (PT) {
    // Only the coefficient of the chosen tool is set, and before PlayerTriggerVoid(true) runs; the
    // other keeps its value.
    if (kirka)
      PT->DamageKoef_Kirka = kWholeNodeDamage;
    else
      PT->DamageKoef_Axe = kWholeNodeDamage;
    PT->PlayerTriggerVoid(true);
  }
  const size_t shown = kirka ? kPickaxeModel : kAxeModel;
  // All models were hidden above, so a list of 7 entries asked for model 7 shows none.
  if (AxeBox.size() > shown) setActive(AxeBox[shown], true);
}

void GameController::describeTools(eng::TypeBuilder<GameController>& t) {
  t.field("Kirka", &GameController::Kirka)
      .field("AxeBox", &GameController::AxeBox)
      .field("AxeForse", &GameController::AxeForse)
      .field("PickForse", &GameController::PickForse)
      .field("PT", &GameController::PT)
      .field("PM", &GameController::PM);
  t.method("SmenaTool", &GameController::SmenaTool).method("SmenaTopora", &GameController::SmenaTopora);
}

}  // namespace game
