/*
 * Holds the game around a video and times the next reward pickup. CarutiniStop is the shared
 * state: the pause clears it, and the resume acts only while it is clear, then sets it. RewordTime
 * is not reset by either, so counting carries on from where it stood.
 */
#include "ads/video_pause.h"

#include "ads/ads_manager.h"
#include "core/game_controller.h"
#include "player/player_trigger.h"
#include "platform/services/audio.h"

namespace game {

namespace {
constexpr const char* kRewardTimer = "RewordTimerIE";
constexpr int32_t kPickaxeOffset = 3;
}  // namespace

void pauseForVideo(GameController& gc) {
  if (gc.UI_Blocker) gc.UI_Blocker->setActive(true);
  gc.scene().services().audio->setHeld(eng::AudioHold::Video, true);
  gc.stopRoutines(kRewardTimer);
  gc.CarutiniStop = false;
}

void resumeAfterVideo(GameController& gc) {
  if (gc.CarutiniStop) return;  // resumed already
  if (gc.UI_Blocker) gc.UI_Blocker->setActive(false);
  gc.scene().services().audio->setHeld(eng::AudioHold::Video, false);
  gc.stopRoutines(kRewardTimer);  // never two timers counting at once
  gc.startRoutine(kRewardTimer, gc.RewordTimerIE());
  gc.CarutiniStop = true;
}

eng::Routine countRewardSeconds(GameController& gc) {
  for (;;) {
    co_await eng::WaitSeconds(1.0);
    PlayerTrigger* pt = gc.PT.get();
    // Without a trigger the routine keeps waiting instead of ending, so counting can begin later.
    if (!pt) continue;
    if (!pt->RewardSpawnBool) ++gc.RewordTime;
    if (gc.RewordTime >= kRewardSeconds) {
      gc.RewordTime = 0;
      pt->RewardSpawnBool = true;
    }
  }
}

void recordRewardType(GameController& gc, int32_t type) {
  // With Kirka set, type 2 is recorded as 5, which the analytics call names the diamond box.
  gc.RewardType = gc.Kirka ? type + kPickaxeOffset : type;
  if (gc.ADS_SC) gc.ADS_SC->RewardSpawnAnalitika(gc.RewardType);
}

}  // namespace game
