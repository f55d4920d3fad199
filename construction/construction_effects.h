#pragma once
#include <string_view>

namespace game {

class GameController;

// What a finished building brings to the rest of the game, chosen by the finishing site's
// object name ("Builder_Stiralka", "Builder_Obmenik", ...). Runs in play and again, with
// Loading false, for every site restored as finished at start-up. The buildings' effects
// come with their own work; until then every name runs none.
void runConstructionEffect(GameController& gc, std::string_view siteName);

}  // namespace game
