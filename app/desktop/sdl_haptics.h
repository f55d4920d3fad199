#pragma once
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include "platform/services/haptics.h"

namespace app {

// Haptics on the desktop: a short rumble on the first connected game controller that
// can rumble; nothing at all without one. Needs SDL's game controller subsystem.
class SdlHaptics : public eng::Haptics {
 public:
  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void play(eng::HapticKind kind) override;
  // Controllers come and go: SDL_CONTROLLERDEVICEADDED / REMOVED.
  void handle(const SDL_Event& e);
  bool hasController() const { return controller_ != nullptr; }

 private:
  void openFirst();
  SDL_GameController* controller_ = nullptr;
};

// Low- and high-frequency motor strengths (0..0xFFFF) and the length of one pulse.
struct RumblePulse {
  uint16_t low;
  uint16_t high;
  uint32_t milliseconds;
};
RumblePulse rumbleFor(eng::HapticKind kind);

}  // namespace app
