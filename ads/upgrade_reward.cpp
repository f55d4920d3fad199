/*
 * Hands the row won by a video to the upgrade menu.
 */
#include "ads/reward_offer.h"
#include "core/game_controller.h"
#include "economy/upgrade_menu.h"

namespace game {

void raiseUpgradeRow(GameController& gc, int32_t row) { upgrade::winByVideo(gc, row); }

}  // namespace game
