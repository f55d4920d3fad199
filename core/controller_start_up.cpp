// GameController: start-up, the consent gate, the loading screen and pause.
#include <clocale>

#include "ads/ads_manager.h"
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "core/scene_switch.h"
#include "construction/visual_build_sc.h"
#include "economy/upgrade_menu.h"
#include "platform/store/settings_store.h"
#include "player/player_controller.h"
#include "sound/sound_names.h"

namespace game {

using eng::WaitSeconds;

void GameController::start() {
  // Every number the game writes uses a point as the decimal separator.
  std::setlocale(LC_NUMERIC, "C");

  if (LoadingMenu) LoadingMenu->object().setActive(true);
  if (LockUnlockButton.size() > kSecondExchangerEntry) setActive(LockUnlockButton[kSecondExchangerEntry], false);
  upgrade::layOutMenu(*this);

  ADS_SC = object().getComponent<AdsManager>();
  if (VisualBuild) VisSC = VisualBuild->getComponent<VisualBuildSC>();
  startWallets();
  // Tiles, then build sites (which may re-run the effects of finished buildings).
  startConstruction();
  // The rows apply their values to the tools, the magnet and the producers.
  upgrade::startRows(*this);
  startSound();
  startSettings();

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
  // The advert service starts, and puts the tool into its permanent state first.
  if (ADS_SC)
    ADS_SC->AdsInitialize();
  else
    SmenaTool();
  Loading = true;
  startPlaySounds();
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
  playSound(sound::kConsent);  // in play only: accepted again after a withdrawal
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

void GameController::describeStartUp(eng::TypeBuilder<GameController>& t) {
  t.field("LoadingMenu", &GameController::LoadingMenu)
      .readOnly("Loading", &GameController::Loading)  // only the end of loading sets it
      .field("LockUnlockButton", &GameController::LockUnlockButton)
      .field("BlockPitki", &GameController::BlockPitki)
      .readOnly("ObmenBuildBool", &GameController::ObmenBuildBool);  // only the first exchanger sets it
  t.method("AgreementOn", &GameController::AgreementOn).method("AgreementOff", &GameController::AgreementOff);
}

}  // namespace game
