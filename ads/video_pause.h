#pragma once
#include <cstdint>

#include "platform/time/routine.h"

namespace game {

class GameController;

// Around a video: the blocker swallows every touch and the reward timer stops; the
// resume undoes both once (a second resume does nothing). Nothing else is paused.
void pauseForVideo(GameController& gc);
void resumeAfterVideo(GameController& gc);

// One counted second a second while no reward is pending; at 30 the reward is due.
eng::Routine countRewardSeconds(GameController& gc);
inline constexpr int32_t kRewardSeconds = 30;

// The reward pickup just spawned, with the tool in hand: 2 money box, 5 diamond box.
void recordRewardType(GameController& gc, int32_t type);

}  // namespace game
