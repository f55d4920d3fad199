#include "app/desktop/sdl_haptics.h"

#include <SDL2/SDL.h>

namespace app {

RumblePulse rumbleFor(eng::HapticKind kind) {
  // Selection is a tick you barely feel; success a firm, longer buzz.
  if (kind == eng::HapticKind::Success) return {0xB000, 0xD000, 120};
  return {0x2800, 0x5000, 30};
}

SdlHaptics::SdlHaptics() { openFirst(); }

SdlHaptics::~SdlHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
}

void SdlHaptics::openFirst() {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
  }
}

void SdlHaptics::handle(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED && !controller_) {
    openFirst();
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller_) {
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller_);
    if (SDL_JoystickInstanceID(joystick) == e.cdevice.which) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
      openFirst();
    }
  }
}

void SdlHaptics::play(eng::HapticKind kind) {
  if (!controller_) return;
  const RumblePulse p = rumbleFor(kind);
  // Fire and forget: a pad without motors answers -1, which changes nothing.
  SDL_GameControllerRumble(controller_, p.low, p.high, p.milliseconds);
}

}  // namespace app
