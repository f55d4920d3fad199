// GameController: the construction effects, one entry point each into
// construction/construction_effects.cpp, and the scene objects they switch.
#include "construction/construction_effects.h"
#include "core/game_controller.h"

namespace game {

using E = ConstructionEffect;

// Each operation here only names its effect; the row in the table supplies the stage and the
// steps. The table points back at these members, so "Builder_Stiralka" passed to
// runConstructionEffect arrives here and then reaches its row through the enum value.
void GameController::StiralkaUnlock() { applyConstructionEffect(*this, E::StiralkaUnlock); }
void GameController::BitcoinFarmUnlock() { applyConstructionEffect(*this, E::BitcoinFarmUnlock); }
// Shows the BlockPitki objects only while the opened-tile count is 0, so for a restored exchanger
// the tiles have to be restored first.
void GameController::ObmenBuildVoid() { applyConstructionEffect(*this, E::ObmenBuildVoid); }
void GameController::HouseBuildVoid() { applyConstructionEffect(*this, E::HouseBuildVoid); }
void GameController::Most_1_Build() { applyConstructionEffect(*this, E::Most_1_Build); }
// In play, with House_1 active, the swap of houses is left to HouseUpgradeIE; otherwise House_1 is
// hidden and House_2 shown at once.
void GameController::Obmen_2_BuildVoid() { applyConstructionEffect(*this, E::Obmen_2_BuildVoid); }
void GameController::OrePassiveBuildVoid() { applyConstructionEffect(*this, E::OrePassiveBuildVoid); }
// Sets the flag Most_2, which is not the object Most2 registered below: that one is a camera
// target whose parent carries a build site.
void GameController::Most_2_Unlock() { applyConstructionEffect(*this, E::Most_2_Unlock); }
void GameController::Most_3_Unlock() { applyConstructionEffect(*this, E::Most_3_Unlock); }
// This row has no steps, so with Loading false the call changes nothing; in play it still reports
// its stage.
void GameController::Obmen_3_BuildVoid() { applyConstructionEffect(*this, E::Obmen_3_BuildVoid); }
void GameController::Obmen_4_BuildVoid() { applyConstructionEffect(*this, E::Obmen_4_BuildVoid); }
void GameController::Most_4_Unlock() { applyConstructionEffect(*this, E::Most_4_Unlock); }
void GameController::Most_5_Unlock() { applyConstructionEffect(*this, E::Most_5_Unlock); }
void GameController::EfirFarmUnlock() { applyConstructionEffect(*this, E::EfirFarmUnlock); }
void GameController::StatuyaBuildVoid() { applyConstructionEffect(*this, E::StatuyaBuildVoid); }

void GameController::describeEffects(eng::TypeBuilder<GameController>& t) {
  // Most2 and Most3 may stay empty: unlockBridgeSiteOf then finds no parent and unlocks nothing.
  t.field("StrelkaTree_1", &GameController::StrelkaTree_1)
      .field("StrelkaTree_2", &GameController::StrelkaTree_2)
      .field("StrelkaTree_House", &GameController::StrelkaTree_House)
      .field("House_1", &GameController::House_1)
      .field("House_2", &GameController::House_2)
      .field("Most2", &GameController::Most2)
      .field("Most3", &GameController::Most3);
  // A further effect needs an enum value, a table row at the same position (checked at compile
  // time), a member above and its name here.
  t.method("StiralkaUnlock", &GameController::StiralkaUnlock)
      .method("BitcoinFarmUnlock", &GameController::BitcoinFarmUnlock)
      .method("ObmenBuildVoid", &GameController::ObmenBuildVoid)
      .method("HouseBuildVoid", &GameController::HouseBuildVoid)
      .method("Most_1_Build", &GameController::Most_1_Build)
      .method("Obmen_2_BuildVoid", &GameController::Obmen_2_BuildVoid)
      .method("OrePassiveBuildVoid", &GameController::OrePassiveBuildVoid)
      .method("Most_2_Unlock", &GameController::Most_2_Unlock)
      .method("Most_3_Unlock", &GameController::Most_3_Unlock)
      .method("Obmen_3_BuildVoid", &GameController::Obmen_3_BuildVoid)
      .method("Obmen_4_BuildVoid", &GameController::Obmen_4_BuildVoid)
      .method("Most_4_Unlock", &GameController::Most_4_Unlock)
      .method("Most_5_Unlock", &GameController::Most_5_Unlock)
      .method("EfirFarmUnlock", &GameController::EfirFarmUnlock)
      .method("StatuyaBuildVoid", &GameController::StatuyaBuildVoid);
}

}  // namespace game
