/*
 * Keeps the pause reasons as bits of one byte, so they overlap independently: clearing Unfocused
 * while Minimised still holds leaves the game paused, and set() answers nullopt.
 */
#include "app/desktop/pause_tracker.h"

namespace app {

std::optional<bool> PauseTracker::set(PauseReason reason, bool on) {
  const bool before = paused();
  const auto bit = uint8_t(reason);
  reasons_ = on ? uint8_t(reasons_ | bit) : uint8_t(reasons_ & ~bit);
  if (paused() == before) return std::nullopt;
  return paused();
}

bool PauseTracker::sleeping() const {
  return (reasons_ & (uint8_t(PauseReason::Minimised) | uint8_t(PauseReason::Hidden) |
                      uint8_t(PauseReason::Background) | uint8_t(PauseReason::Covered) |
                      uint8_t(PauseReason::ZeroSize))) != 0;
}

}  // namespace app
