#include "core/game_controller.h"

#include <clocale>

#include "core/amount_text.h"
#include "core/save_keys.h"
#include "platform/services/haptics.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/store/settings_store.h"
#include "player/player_controller.h"
#include "player/player_magnite.h"
#include "player/player_trigger.h"

namespace game {

using eng::WaitSeconds;

namespace {
constexpr size_t kHiddenAtStartUp = 16;  // LockUnlockButton entry shown by the second exchanger
constexpr size_t kAxeModel = 3;
constexpr size_t kPickaxeModel = 7;
constexpr int32_t kBigToolDamage = 1000;

void setActive(const eng::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

GameController::GameController() = default;

eng::SettingsStore& GameController::store() { return *scene().services().store; }

// --- start-up -------------------------------------------------------------------------

void GameController::start() {
  // Every number the game writes uses a point as the decimal separator.
  std::setlocale(LC_NUMERIC, "C");

  if (LoadingMenu) LoadingMenu->object().setActive(true);
  if (LockUnlockButton.size() > kHiddenAtStartUp) setActive(LockUnlockButton[kHiddenAtStartUp], false);

  // Wallets, in this order; the Ore and Efir counters are hidden until their buildings exist.
  for (Currency c : {Currency::Bitcoin, Currency::Money, Currency::Ore, Currency::Efir}) {
    if (panelOf(c)) textOf(c) = panelOf(c)->getComponentInChildren<eng::UiText>(true);
    const auto key = kWalletNames[size_t(c)].key;
    balanceOf(c) = store().hasKey(key) ? store().getInt(key) : keys::kWalletDefault;
    display(c);
    if (c == Currency::Ore || c == Currency::Efir) setActive(panelOf(c), false);
  }

  // Remember the joystick's scene colours before a saved switch may hide it.
  if (JoyStick_BG) JoyStick_BG_Color = JoyStick_BG->color;
  if (JoyStick_L) JoyStick_L_Color = JoyStick_L->color;

  auto readSwitch = [&](std::string_view key) {
    return store().hasKey(key) ? store().getInt(key) : keys::kSwitchDefault;
  };
  Sound = readSwitch(keys::Sound);
  Vibration = readSwitch(keys::Vibration);
  JoyStick = readSwitch(keys::JoyStick);
  if (Sound == 0) SoundOff();
  if (Vibration == 0) VibrationOff();
  if (JoyStick == 0) JoyStickOff();

  // Consent gate: only an explicit 1 lets the game load on its own.
  if (store().hasKey(keys::ConsentAccept) && store().getInt(keys::ConsentAccept) == 1) {
    setLoadingScreenFlag(true);
    startRoutine("LoadingIE", LoadingIE());
  }
}

void GameController::setLoadingScreenFlag(bool on) {
  if (LoadingMenu) LoadingMenu->setBool("Active", on);
}

eng::Routine GameController::LoadingIE() {
  co_await WaitSeconds(1.0);
  if (!ObmenBuildBool)
    for (auto& o : BlockPitki) setActive(o, false);
  // The advert service starts here once it exists; the permanent tool state applies now.
  SmenaTool();
  Loading = true;
  setLoadingScreenFlag(false);
  if (LoadingMenu) LoadingMenu->object().setActive(false);
  stopRoutines("LoadingIE");
}

eng::Routine GameController::LoadingAnimIE() {
  co_await WaitSeconds(1.0);
  setLoadingScreenFlag(false);
  if (LoadingMenu) LoadingMenu->object().setActive(false);
  stopRoutines("LoadingAnimIE");
}

void GameController::AgreementOn() {
  if (!Loading) {
    setLoadingScreenFlag(true);
    store().setInt(keys::ConsentAccept, 1);
    startRoutine("LoadingIE", LoadingIE());
  } else {
    // Reopened in play: close it again without storing anything.
    setLoadingScreenFlag(true);
    startRoutine("LoadingAnimIE", LoadingAnimIE());
  }
}

void GameController::AgreementOff() {
  store().setInt(keys::ConsentAccept, 0);
  if (LoadingMenu) LoadingMenu->object().setActive(true);
  setActive(SettingsMenu, false);
  if (PC) PC->UIBlock = false;
}

void GameController::onApplicationPause(bool) { store().save(); }

// --- wallets --------------------------------------------------------------------------

int32_t& GameController::balanceOf(Currency c) {
  switch (c) {
    case Currency::Money: return MoneyInt;
    case Currency::Bitcoin: return BitcoinInt;
    case Currency::Ore: return OreInt;
    case Currency::Efir: return EfirInt;
  }
  return MoneyInt;
}

eng::ObjectRef& GameController::panelOf(Currency c) {
  switch (c) {
    case Currency::Money: return MoneyPanel;
    case Currency::Bitcoin: return BitcoinPanel;
    case Currency::Ore: return OrePanel;
    case Currency::Efir: return EfirPanel;
  }
  return MoneyPanel;
}

eng::Ref<eng::UiText>& GameController::textOf(Currency c) {
  switch (c) {
    case Currency::Money: return MoneyText;
    case Currency::Bitcoin: return BitcoinText;
    case Currency::Ore: return OreText;
    case Currency::Efir: return EfirText;
  }
  return MoneyText;
}

eng::Ref<eng::Animator>& GameController::counterOf(Currency c) {
  switch (c) {
    case Currency::Money: return MoneyAnimator;
    case Currency::Bitcoin: return BitCoinAnimator;
    case Currency::Ore: return OreAnimator;
    case Currency::Efir: return EfirAnimator;
  }
  return MoneyAnimator;
}

void GameController::add(Currency c, int32_t amount) {
  if (auto& counter = counterOf(c)) counter->setBool("Idle", false);
  // Balances wrap like the 32-bit integers they are; the game's amounts stay far below.
  balanceOf(c) = int32_t(uint32_t(balanceOf(c)) + uint32_t(amount));
  const auto routine = std::string(kWalletNames[size_t(c)].routine);
  stopRoutines(routine);
  display(c);
  startRoutine(routine, BumpIE(c));
}

void GameController::display(Currency c) {
  store().setInt(kWalletNames[size_t(c)].key, balanceOf(c));
  if (auto& text = textOf(c)) text->text = compactAmountText(balanceOf(c));
}

eng::Routine GameController::BumpIE(Currency c) {
  co_await WaitSeconds(0.1);
  if (auto& counter = counterOf(c)) counter->setBool("Idle", true);
  stopRoutines(kWalletNames[size_t(c)].routine);
}

void GameController::MoneyPlus(int32_t MoneyCount) { add(Currency::Money, MoneyCount); }
void GameController::BitcoinPlus(int32_t MoneyCount) { add(Currency::Bitcoin, MoneyCount); }
void GameController::OrePlus(int32_t OreCount) { add(Currency::Ore, OreCount); }
void GameController::EfirPlus(int32_t EfirCount) { add(Currency::Efir, EfirCount); }
void GameController::MoneyToString() { display(Currency::Money); }
void GameController::BitcoinToString() { display(Currency::Bitcoin); }
void GameController::OreToString() { display(Currency::Ore); }
void GameController::EfirToString() { display(Currency::Efir); }

// --- settings -------------------------------------------------------------------------

void GameController::setSwitch(const eng::ObjectRef& offButton, int32_t& value, std::string_view key, bool on) {
  setActive(offButton, on);
  value = on ? 1 : 0;
  store().setInt(key, value);
}

void GameController::SoundOff() { setSwitch(Sound_Off_Button, Sound, keys::Sound, false); }
void GameController::SoundOn() { setSwitch(Sound_Off_Button, Sound, keys::Sound, true); }
void GameController::VibrationOff() { setSwitch(Vibration_Off_Button, Vibration, keys::Vibration, false); }
void GameController::VibrationOn() { setSwitch(Vibration_Off_Button, Vibration, keys::Vibration, true); }

void GameController::JoyStickOff() {
  setSwitch(Joystick_Off_Button, JoyStick, keys::JoyStick, false);
  // Only invisible: the joystick keeps working.
  if (JoyStick_BG) JoyStick_BG->color = eng::Color{0, 0, 0, 0};
  if (JoyStick_L) JoyStick_L->color = eng::Color{0, 0, 0, 0};
}

void GameController::JoyStickOn() {
  setSwitch(Joystick_Off_Button, JoyStick, keys::JoyStick, true);
  if (JoyStick_BG) JoyStick_BG->color = JoyStick_BG_Color;
  if (JoyStick_L) JoyStick_L->color = JoyStick_L_Color;
}

// --- panels and menus -----------------------------------------------------------------

void GameController::SettingsOpen() {
  if (PC) PC->PlayerReset();
  setActive(SettingsMenu, true);
}

void GameController::SettingsClose() {
  if (PC) PC->UIBlock = false;
  setActive(SettingsMenu, false);
}

void GameController::MenuOpen(eng::ObjectRef _OpenMenu) {
  OpenMenu = _OpenMenu;
  if (PC) PC->PlayerReset();
  setActive(OpenMenu, true);
  // The upgrade rows refresh their buttons here once they exist.
}

void GameController::HouseMenuClose() {
  if (PC) PC->UIBlock = false;
  setActive(OpenMenu, false);
}

void GameController::PrivacyPolicy() {
  if (PrivacyPolicyUrl.empty()) {
    scene().services().log->warn("no privacy-policy address is configured");
    return;
  }
  scene().services().os->openWebPage(PrivacyPolicyUrl);
}

// --- haptics --------------------------------------------------------------------------

void GameController::LowVibr() {
  if (Vibration == 1 && Loading) scene().services().haptics->play(eng::HapticKind::Selection);
}

void GameController::HightVibr() {
  if (Vibration == 1 && Loading) scene().services().haptics->play(eng::HapticKind::Success);
}

void GameController::StartVibrIE(int32_t Cost, int32_t money_type) {
  if ((money_type == 0 && MoneyInt >= Cost) || (money_type == 2 && BitcoinInt >= Cost))
    startRoutine("VibrIE", VibrIE());
}

void GameController::StopVibrIE() { stopRoutines("VibrIE"); }

eng::Routine GameController::VibrIE() {
  float t = 0.25f;
  for (;;) {
    LowVibr();
    co_await WaitSeconds(t);
    const float u = t * 0.95f;
    if (u > 0.1f) t = u;
  }
}

// --- tool state -----------------------------------------------------------------------

void GameController::SmenaTool() { SmenaTopora(Kirka); }

void GameController::SmenaTopora(bool kirka) {
  for (auto& model : AxeBox) setActive(model, false);
  if (PT) {
    if (kirka)
      PT->DamageKoef_Kirka = kBigToolDamage;
    else
      PT->DamageKoef_Axe = kBigToolDamage;
    PT->PlayerTriggerVoid(true);
  }
  const size_t shown = kirka ? kPickaxeModel : kAxeModel;
  if (AxeBox.size() > shown) setActive(AxeBox[shown], true);
}

// --- registry -------------------------------------------------------------------------

void GameController::describe(eng::TypeBuilder<GameController>& t) {
  t.field("LoadingMenu", &GameController::LoadingMenu)
      .field("Loading", &GameController::Loading)
      .field("LockUnlockButton", &GameController::LockUnlockButton)
      .field("BlockPitki", &GameController::BlockPitki)
      .field("ObmenBuildBool", &GameController::ObmenBuildBool)
      .field("CostZaRaz_D", &GameController::CostZaRaz_D)
      .field("CostZaRaz_B", &GameController::CostZaRaz_B)
      .field("CostZaRaz_O", &GameController::CostZaRaz_O)
      .field("CostZaRaz_E", &GameController::CostZaRaz_E)
      .field("ObmenKoef", &GameController::ObmenKoef)
      .field("CarutiniStop", &GameController::CarutiniStop)
      .field("MoneyInt", &GameController::MoneyInt)
      .field("BitcoinInt", &GameController::BitcoinInt)
      .field("OreInt", &GameController::OreInt)
      .field("EfirInt", &GameController::EfirInt)
      .field("MoneyPanel", &GameController::MoneyPanel)
      .field("BitcoinPanel", &GameController::BitcoinPanel)
      .field("OrePanel", &GameController::OrePanel)
      .field("EfirPanel", &GameController::EfirPanel)
      .field("MoneyAnimator", &GameController::MoneyAnimator)
      .field("BitCoinAnimator", &GameController::BitCoinAnimator)
      .field("OreAnimator", &GameController::OreAnimator)
      .field("EfirAnimator", &GameController::EfirAnimator)
      .field("Sound", &GameController::Sound)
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
      .field("PrivacyPolicyUrl", &GameController::PrivacyPolicyUrl)
      .field("Kirka", &GameController::Kirka)
      .field("AxeBox", &GameController::AxeBox)
      .field("AxeForse", &GameController::AxeForse)
      .field("PickForse", &GameController::PickForse)
      .field("PT", &GameController::PT)
      .field("PM", &GameController::PM);
  t.method("AgreementOn", &GameController::AgreementOn)
      .method("AgreementOff", &GameController::AgreementOff)
      .method("MoneyPlus", &GameController::MoneyPlus)
      .method("BitcoinPlus", &GameController::BitcoinPlus)
      .method("OrePlus", &GameController::OrePlus)
      .method("EfirPlus", &GameController::EfirPlus)
      .method("SoundOn", &GameController::SoundOn)
      .method("SoundOff", &GameController::SoundOff)
      .method("VibrationOn", &GameController::VibrationOn)
      .method("VibrationOff", &GameController::VibrationOff)
      .method("JoyStickOn", &GameController::JoyStickOn)
      .method("JoyStickOff", &GameController::JoyStickOff)
      .method("SettingsOpen", &GameController::SettingsOpen)
      .method("SettingsClose", &GameController::SettingsClose)
      .method("MenuOpen", &GameController::MenuOpen)
      .method("HouseMenuClose", &GameController::HouseMenuClose)
      .method("PrivacyPolicy", &GameController::PrivacyPolicy)
      .method("LowVibr", &GameController::LowVibr)
      .method("HightVibr", &GameController::HightVibr)
      .method("StopVibrIE", &GameController::StopVibrIE)
      .method("SmenaTool", &GameController::SmenaTool)
      .method("SmenaTopora", &GameController::SmenaTopora);
}

}  // namespace game
