// GameController: the settings switches, the settings panel and house menu, the
// privacy-policy page.
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "core/scene_switch.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/store/settings_store.h"
#include "player/player_controller.h"

namespace game {

// Loads the three switches and brings the scene in line with them. The order matters: the colours
// are noted first, the joystick entry is repaired before it is read, and the Off methods come last
// because they change buttons, colours and the store.
void GameController::startSettings() {
  // Remember the joystick's scene colours before a saved switch may hide it.
  if (JoyStick_BG) JoyStick_BG_Color = JoyStick_BG->color;
  if (JoyStick_L) JoyStick_L_Color = JoyStick_L->color;

  // hasKey() tells a saved 0 from an entry that was never written; only the latter gets the
  // default, and reading does not store it.
  auto readSwitch = [&](std::string_view key) {
    return store().hasKey(key) ? store().getInt(key) : keys::kSwitchDefault;
  };
  Sound = readSwitch(keys::Sound);
  Vibration = readSwitch(keys::Vibration);
  // A sequence that hid the joystick did not end: the player had it on.
  if (store().getInt(keys::JoyStickHiddenBySequence, 0) == 1) {
    // Has to precede the read of JoyStick below: a saved 0 with the marker at 1 becomes 1, so the
    // joystick starts visible. Clearing the marker lets a later 0 count as the player's own
    // choice.
    store().setInt(keys::JoyStick, 1);
    store().setInt(keys::JoyStickHiddenBySequence, 0);
  }
  JoyStick = readSwitch(keys::JoyStick);
  // Covers the case where sound is on, since only SoundOff() is called below and it applies the
  // switch itself.
  applySoundSwitch();
  // Only a 0 is acted on here. A switch that is on leaves its button and the joystick colours as
  // the scene has them.
  if (Sound == 0) SoundOff();
  if (Vibration == 0) VibrationOff();
  if (JoyStick == 0) JoyStickOff();
}

// --- switches -------------------------------------------------------------------------

void GameController::setSwitch(const eng::ObjectRef& offButton, int32_t& value, std::string_view key, bool on) {
  // The off button is active exactly while the switch is on. Button, field and store change
  // together, so the next start reads back the state last chosen.
  setActive(offButton, on);
  value = on ? 1 : 0;
  store().setInt(key, value);
}

void GameController::SoundOff() {
  setSwitch(Sound_Off_Button, Sound, keys::Sound, false);
  // Comes after setSwitch(), once Sound holds its new value.
  applySoundSwitch();
}
void GameController::SoundOn() {
  setSwitch(Sound_Off_Button, Sound, keys::Sound, true);
  applySoundSwitch();
}
// Nothing further to apply: LowVibr() and HightVibr() check Vibration at each call.
void GameController::VibrationOff() { setSwitch(Vibration_Off_Button, Vibration, keys::Vibration, false); }
void GameController::VibrationOn() { setSwitch(Vibration_Off_Button, Vibration, keys::Vibration, true); }

// Also clears the marker of a sequence that hid the joystick. openSequence() therefore sets the
// marker after JoyStickOff(); set before it, the marker would be wiped and an interrupted sequence
// would leave the joystick off at the next start.
void GameController::setJoyStickSwitch(bool on) {
  setSwitch(Joystick_Off_Button, JoyStick, keys::JoyStick, on);
  // Only invisible when off: the joystick keeps working.
  if (JoyStick_BG) JoyStick_BG->color = on ? JoyStick_BG_Color : eng::Color{0, 0, 0, 0};
  // Turning on gives back the colours noted by startSettings(), so that must have run before the
  // first switch; off is a colour with zero alpha.
  if (JoyStick_L) JoyStick_L->color = on ? JoyStick_L_Color : eng::Color{0, 0, 0, 0};
  // Whatever stands under "JoyStick" now is what the next start shows.
  if (store().getInt(keys::JoyStickHiddenBySequence, 0) != 0) store().setInt(keys::JoyStickHiddenBySequence, 0);
}

void GameController::JoyStickOff() { setJoyStickSwitch(false); }
void GameController::JoyStickOn() { setJoyStickSwitch(true); }

// --- panels and menus -----------------------------------------------------------------

void GameController::SettingsOpen() {
  if (PC) PC->PlayerReset();
  setActive(SettingsMenu, true);
}

void GameController::SettingsClose() {
  // One plain flag serves this panel, the house menu and the camera sequences; it is not counted,
  // so the first of them to close clears it.
  if (PC) PC->UIBlock = false;
  setActive(SettingsMenu, false);
}

void GameController::MenuOpen(eng::ObjectRef _OpenMenu) {
  // Remembered because HouseMenuClose() takes no argument and hides whichever menu was opened
  // last.
  OpenMenu = _OpenMenu;
  if (PC) PC->PlayerReset();
  setActive(OpenMenu, true);
  CostProverka();
}

void GameController::HouseMenuClose() {
  if (PC) PC->UIBlock = false;
  setActive(OpenMenu, false);
}

void GameController::PrivacyPolicy() {
  // Without an address the call ends here and the system is not asked to open a page.
  if (PrivacyPolicyUrl.empty()) {
    scene().services().log->warn("no privacy-policy address is configured");
    return;
  }
  scene().services().os->openWebPage(PrivacyPolicyUrl);
}

void GameController::describeSettings(eng::TypeBuilder<GameController>& t) {
  t.field("Sound", &GameController::Sound)
      .field("Vibration", &GameController::Vibration)
      .field("JoyStick", &GameController::JoyStick)
      .field("SettingsMenu", &GameController::SettingsMenu)
      .field("Sound_Off_Button", &GameController::Sound_Off_Button)
      .field("Vibration_Off_Button", &GameController::Vibration_Off_Button)
      .field("Joystick_Off_Button", &GameController::Joystick_Off_Button)
      .field("JoyStick_BG", &GameController::JoyStick_BG)
      .field("JoyStick_L", &GameController::JoyStick_L)
      .field("JoyStick_BG_Color", &GameController::JoyStick_BG_Color)
      .field("JoyStick_L_Color", &GameController::JoyStick_L_Color)
      .field("OpenMenu", &GameController::OpenMenu)
      .field("PC", &GameController::PC)
      .field("PrivacyPolicyUrl", &GameController::PrivacyPolicyUrl);
  // The On and Off pairs are registered, but not setSwitch() or setJoyStickSwitch(), whose
  // arguments those pairs fill in.
  t.method("SoundOn", &GameController::SoundOn)
      .method("SoundOff", &GameController::SoundOff)
      .method("VibrationOn", &GameController::VibrationOn)
      .method("VibrationOff", &GameController::VibrationOff)
      .method("JoyStickOn", &GameController::JoyStickOn)
      .method("JoyStickOff", &GameController::JoyStickOff)
      .method("SettingsOpen", &GameController::SettingsOpen)
      .method("SettingsClose", &GameController::SettingsClose)
      .method("MenuOpen", &GameController::MenuOpen)
      .method("HouseMenuClose", &GameController::HouseMenuClose)
      .method("PrivacyPolicy", &GameController::PrivacyPolicy);
}

}  // namespace game
