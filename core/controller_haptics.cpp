// GameController: the two haptic pulses and the quickening paying pulse.
#include "core/game_controller.h"
#include "platform/services/haptics.h"

namespace game {

// Both pulses need the switch at 1 and Loading set; otherwise the call does nothing.
void GameController::LowVibr() {
  if (Vibration == 1 && Loading) scene().services().haptics->play(eng::HapticKind::Selection);
}

void GameController::HightVibr() {
  if (Vibration == 1 && Loading) scene().services().haptics->play(eng::HapticKind::Success);
}

// Only types 0 and 2 can start the pulse, and only when that balance covers Cost. It then repeats
// until StopVibrIE().
void GameController::StartVibrIE(int32_t Cost, int32_t money_type) {
  if ((money_type == 0 && MoneyInt >= Cost) || (money_type == 2 && BitcoinInt >= Cost))
    startRoutine("VibrIE", VibrIE());
}

void GameController::StopVibrIE() { stopRoutines("VibrIE"); }

eng::Routine GameController::VibrIE() {
  float t = 0.25f;
  for (;;) {
    LowVibr();
    co_await eng::WaitSeconds(t);
    // Each wait is 5% shorter than the last: 0.25, 0.2375, 0.2256 s. After 17 cuts it stays near
    // 0.1045 s, as the next would fall below 0.1.
    const float u = t * 0.95f;
    if (u > 0.1f) t = u;
  }
}

void GameController::describeHaptics(eng::TypeBuilder<GameController>& t) {
  t.method("LowVibr", &GameController::LowVibr)
      .method("HightVibr", &GameController::HightVibr)
      .method("StopVibrIE", &GameController::StopVibrIE);
}

}  // namespace game
