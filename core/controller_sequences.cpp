// GameController: the guided camera sequences. Each takes the camera away from the player
// for a few seconds, behind the interface blocker, and gives it back at its end.
#include <string>

#include "construction/construction_effects.h"
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "core/scene_switch.h"
#include "platform/scene/scene.h"
#include "core/sequence_line.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "player/player_controller.h"

namespace game {

using eng::WaitSeconds;
using eng::WaitUntil;

namespace {

void reportSequence(eng::Scene& scene, std::string_view name, std::string_view phase) {
  if (auto* log = scene.services().log)
    log->info(std::string(kSequenceLinePrefix) + std::string(name) + " " + std::string(phase));
}

}  // namespace

void GameController::PlayerControllerReset() {
  if (PC) PC->PlayerReset();
}

bool GameController::openSequence(std::string_view name) {
  reportSequence(scene(), name, "start");
  setActive(UI_Blocker, true);
  PlayerControllerReset();
  if (JoyStick != 1) return false;
  JoyStickOff();
  // In the same commit as the 0 under "JoyStick": should the game end before the closing
  // step, the next start gives the player's switch back.
  store().setInt(keys::JoyStickHiddenBySequence, 1);
  return true;
}

void GameController::closeSequence(std::string_view name, bool hidJoystick) {
  setActive(UI_Blocker, false);
  if (PC) PC->UIBlock = false;
  if (hidJoystick) JoyStickOn();
  reportSequence(scene(), name, "end");
  stopRoutines(name);
}

void GameController::aimCamera(const eng::ObjectRef& target) {
  if (!PC) return;
  PC->ActiveTransform = target;
  PC->CameraNaMeste = false;
}

// The player controller sets the flag in a physics step once the camera is within reach;
// without one (or without a target to reach) there is nothing to wait for.
bool GameController::cameraArrived() const {
  return !PC || !PC->ActiveTransform || !PC->CameraTransform || PC->CameraNaMeste;
}

eng::Routine GameController::ObuchenieCameraHouseIE() {
  const bool hid = openSequence("ObuchenieCameraHouseIE");
  co_await WaitSeconds(1.0);
  aimCamera(PC ? PC->HouseTransform : eng::ObjectRef());
  co_await WaitUntil([this] { return cameraArrived(); });
  co_await WaitSeconds(0.5);
  aimCamera(PC ? PC->Player : eng::ObjectRef());
  co_await WaitUntil([this] { return cameraArrived(); });
  co_await WaitSeconds(0.5);
  closeSequence("ObuchenieCameraHouseIE", hid);
}

eng::Routine GameController::HouseUpgradeIE() {
  const bool hid = openSequence("HouseUpgradeIE");
  co_await WaitSeconds(1.0);
  aimCamera(PC ? PC->HouseTransform : eng::ObjectRef());
  co_await WaitUntil([this] { return cameraArrived(); });
  setActive(House_1, false);
  setActive(House_2, true);
  co_await WaitSeconds(1.0);
  aimCamera(PC ? PC->Player : eng::ObjectRef());
  co_await WaitUntil([this] { return cameraArrived(); });
  co_await WaitSeconds(0.5);
  closeSequence("HouseUpgradeIE", hid);
  setActive(OrePanel, true);
}

eng::Routine GameController::DrillerIE() {
  const bool hid = openSequence("DrillerIE");
  co_await WaitSeconds(1.0);
  aimCamera(Most2);
  co_await WaitUntil([this] { return cameraArrived(); });
  unlockBridgeSiteOf(Most2);
  co_await WaitSeconds(1.0);
  aimCamera(Most3);
  co_await WaitUntil([this] { return cameraArrived(); });
  unlockBridgeSiteOf(Most3);
  co_await WaitSeconds(1.0);
  aimCamera(PC ? PC->Player : eng::ObjectRef());
  co_await WaitUntil([this] { return cameraArrived(); });
  co_await WaitSeconds(0.5);
  closeSequence("DrillerIE", hid);
}

// Nothing in the game starts this one; it can be started by name.
eng::Routine GameController::ObuchenieBridgeOpenIE() {
  const bool hid = openSequence("ObuchenieBridgeOpenIE");
  co_await WaitSeconds(1.0);
  aimCamera(PC ? PC->BridgeTransform : eng::ObjectRef());
  co_await WaitUntil([this] { return cameraArrived(); });
  co_await WaitSeconds(1.0);
  aimCamera(PC ? PC->Player : eng::ObjectRef());
  co_await WaitUntil([this] { return cameraArrived(); });
  co_await WaitSeconds(0.5);
  closeSequence("ObuchenieBridgeOpenIE", hid);
}

}  // namespace game
