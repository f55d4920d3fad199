/*
 * Turns the spacing of arrivals into a step count, and that into gain and pitch.
 */
#include "sound/piece_streak.h"

#include <algorithm>

namespace game::sound {

eng::VoiceSettings PieceStreak::next(double now) {
  // A clock that has gone backwards also starts a new run.
  if (now - lastTime <= kCloseSeconds && now >= lastTime)
    steps = std::min(steps + 1, kMaxSteps);
  else
    steps = 0;
  lastTime = now;
  return {.gain = 1.0f / (1.0f + kSofterStep * float(steps)), .pitch = 1.0f + kPitchStep * float(steps)};
}

}  // namespace game::sound
