#pragma once
#include <string_view>

#include "platform/scene/game_object.h"

namespace game {

class GameController;

// What a finished building brings to the rest of the game: counters, upgrade buttons,
// the flags the reward boxes read, guide arrows, the reward timer, camera sequences,
// bridge sites. Each runs in play and again, with Loading false, for every site restored
// as finished at start-up; only the stage report and the camera sequences wait for play.
enum class ConstructionEffect {
  StiralkaUnlock,
  BitcoinFarmUnlock,
  ObmenBuildVoid,
  HouseBuildVoid,
  Most_1_Build,
  Obmen_2_BuildVoid,
  OrePassiveBuildVoid,
  Most_2_Unlock,
  Most_3_Unlock,
  Obmen_3_BuildVoid,
  Obmen_4_BuildVoid,
  Most_4_Unlock,
  Most_5_Unlock,
  EfirFarmUnlock,
  StatuyaBuildVoid,
};

// The effect of the finishing site named `siteName` ("Builder_Stiralka", ...), through
// the hub's operation of that name; a name the game does not know runs none.
void runConstructionEffect(GameController& gc, std::string_view siteName);

// One effect: the stage report (in play) and its steps.
void applyConstructionEffect(GameController& gc, ConstructionEffect effect);

// The site names and stage names, in the order the names are compared.
std::string_view constructionEffectSite(ConstructionEffect effect);
std::string_view constructionEffectStage(ConstructionEffect effect);

// Unlocks the build site on the parent of a bridge's camera target (Most2, Most3).
void unlockBridgeSiteOf(const eng::ObjectRef& target);

}  // namespace game
