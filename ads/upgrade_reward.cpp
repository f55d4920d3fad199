#include "ads/reward_offer.h"
#include "core/game_controller.h"
#include "platform/services/log.h"

namespace game {

void raiseUpgradeRow(GameController& gc, int32_t row) {
  // The upgrade rows are not part of this build yet: say so rather than pretend.
  if (auto* log = gc.scene().services().log)
    log->warn("a video won upgrade row " + std::to_string(row) + ", but the game has no upgrade rows");
}

}  // namespace game
