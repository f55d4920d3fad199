// GameController: what the game sounds like. Effects fire where the haptic pulses do,
// in play only; the Sound switch mutes effects and music together.
#include "core/game_controller.h"
#include "platform/services/audio.h"
#include "platform/ui/ui_system.h"
#include "sound/game_sounds.h"
#include "sound/sound_names.h"

namespace game {

void GameController::startSound() { sound::loadGameSounds(*scene().services().audio); }

void GameController::applySoundSwitch() { scene().services().audio->setMuted(Sound != 1); }

void GameController::startPlaySounds() {
  scene().services().audio->startMusic(sound::kMusic);
  // Buttons click from here on; the consent screen's touches before are silent.
  scene().system<eng::UiSystem>().setClickSound(std::string(sound::kButton));
}

void GameController::playSound(std::string_view name) {
  if (Loading) scene().services().audio->play(name);
}

void GameController::playPieceSound(Currency c) {
  if (!Loading) return;
  const eng::VoiceSettings voice = pieceStreak.next(scene().clock().seconds());
  scene().services().audio->play(c == Currency::Ore ? sound::kDiamond : sound::kPiece, voice);
}

}  // namespace game
