#pragma once
#include <cstdint>
#include <optional>

namespace app {

// Why the game is paused right now. The game is paused while any reason holds; it
// sleeps (no frames, no drawing) while it cannot be seen.
enum class PauseReason : uint8_t {
  Unfocused = 1,   // another window has the keyboard
  Minimised = 2,
  Hidden = 4,      // unmapped
  Background = 8,  // the system sent the app to the background (phones)
  Covered = 16,    // other windows cover all of it, as the window system reports it
  ZeroSize = 32,   // no pixel to draw into
};

class PauseTracker {
 public:
  // Sets or clears one reason. Answers the new pause state when it changed, so the
  // scene hears each pause and each resume once.
  std::optional<bool> set(PauseReason reason, bool on);

  bool paused() const { return reasons_ != 0; }
  // Nothing to draw: minimised, hidden, covered, without area or in the background.
  bool sleeping() const;

 private:
  uint8_t reasons_ = 0;
};

}  // namespace app
