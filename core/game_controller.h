#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "construction/finished_site.h"
#include "core/wallet.h"
#include "platform/anim/animator.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "sound/piece_streak.h"

namespace game {

class PlayerController;
class PlayerTrigger;
class PlayerMagnite;
class BuilderSC;
class PlitkaController;
class VisualBuildSC;
class AdsManager;
class MoneyPassiveController;
class Upgrade_Box_Class;

// The hub of the scene, on the object tagged "GameController": start-up and loading,
// the consent gate, the four wallets, settings, menus, haptic pulses and the tool state.
// Other behaviours find it with findGameController() and call its public operations.
//
// One class, its definitions split by concern, each file with its own describe helper:
//   core/controller_start_up.cpp   start-up, consent gate, loading screen, pause
//   core/controller_wallets.cpp    the four wallets (one table row a currency)
//   core/controller_settings.cpp   switches, panels and menus, privacy policy
//   core/controller_haptics.cpp    haptic pulses and the paying pulse
//   core/controller_sound.cpp      the sounds, the music and the Sound switch's audio
//   core/controller_tools.cpp      the tool in hand
//   core/controller_sequences.cpp  the guided camera sequences
//   construction/controller_effects.cpp  what finished buildings bring (construction_effects.cpp)
//   exchange/controller_exchange.cpp   the exchangers' operations
//   economy/controller_economy.cpp     the producers and the upgrade rows
// Later subsystems keep their logic in their own folders (construction/, exchange/,
// economy/, ads/), as functions or classes that take the hub (GameController&); the
// operations the game names on the hub stay members here, each a one-line entry point
// into that folder, and their fields are registered by that folder's describe helper.
class GameController : public eng::Behaviour {
 public:
  GameController();

  // --- start-up and loading ---
  eng::Ref<eng::Animator> LoadingMenu;  // the loading screen; flag "Active" plays its animation
  bool Loading = false;                 // true from the end of loading on (in play)
  std::vector<eng::ObjectRef> LockUnlockButton;
  static constexpr size_t kSecondExchangerEntry = 16;  // hidden at start-up, shown by the second exchanger
  std::vector<eng::ObjectRef> BlockPitki;
  bool ObmenBuildBool = false;

  void AgreementOn();
  void AgreementOff();
  eng::Routine LoadingIE();
  eng::Routine LoadingAnimIE();

  // --- payment steps (shared by every site and tile) and exchange ---
  int32_t CostZaRaz_D = 1;
  int32_t CostZaRaz_B = 1;
  int32_t CostZaRaz_O = 1;
  int32_t CostZaRaz_E = 1;
  bool CarutiniStop = true;

  // --- build sites and tiles (construction/) ---
  std::vector<eng::Ref<PlitkaController>> PlitkaController_Box;  // the tile registry
  std::vector<eng::Ref<BuilderSC>> BuilderSC_Box;                // the build-site registry
  eng::ObjectRef VisualBuild;                                    // the payment-token spawner
  eng::Ref<VisualBuildSC> VisSC;
  // One step towards the site or tile at that registry position.
  void BuildVoidDollar(int32_t index);
  void BuildVoidOre(int32_t index);
  void PlitkaVoid_B(int32_t index);
  void PlitkaVoid_E(int32_t index);
  void PlitkaOpen();  // a tile opened (restored ones too)
  // Sites whose behaviour removed itself after finishing, by registry index.
  std::vector<FinishedSite> FinishedSites;
  const FinishedSite* finishedSite(int32_t index) const;
  int32_t plitkaCount() const { return PlitkaCount; }

  // --- wallets ---
  int32_t MoneyInt = 0;
  int32_t BitcoinInt = 0;
  int32_t OreInt = 0;
  int32_t EfirInt = 0;
  eng::ObjectRef MoneyPanel, BitcoinPanel, OrePanel, EfirPanel;
  eng::Ref<eng::UiText> MoneyText, BitcoinText, OreText, EfirText;
  eng::Ref<eng::Animator> MoneyAnimator, BitCoinAnimator, OreAnimator, EfirAnimator;

  // The wallet of one currency, for the twins' shared code.
  int32_t walletBalance(Currency c) const;
  void walletAdd(Currency c, int32_t amount) { add(c, amount); }
  void MoneyPlus(int32_t MoneyCount);
  void BitcoinPlus(int32_t MoneyCount);
  void OrePlus(int32_t OreCount);
  void EfirPlus(int32_t EfirCount);
  // Save and render one balance (also after a direct change of the balance).
  void MoneyToString();
  void BitcoinToString();
  void OreToString();
  void EfirToString();

  // --- settings, menus and haptics ---
  int32_t Sound = 1;
  int32_t Vibration = 1;
  int32_t JoyStick = 1;
  eng::ObjectRef SettingsMenu;
  eng::ObjectRef Sound_Off_Button, Vibration_Off_Button, Joystick_Off_Button;
  eng::Ref<eng::UiImage> JoyStick_BG, JoyStick_L;
  eng::Color JoyStick_BG_Color{0, 0, 0, 0};
  eng::Color JoyStick_L_Color{0, 0, 0, 0};
  eng::ObjectRef OpenMenu;
  eng::Ref<PlayerController> PC;
  std::string PrivacyPolicyUrl;  // the privacy-policy page; its path is /policy

  void SoundOn();
  void SoundOff();
  void VibrationOn();
  void VibrationOff();
  void JoyStickOn();
  void JoyStickOff();
  void SettingsOpen();
  void SettingsClose();
  void MenuOpen(eng::ObjectRef _OpenMenu);
  void HouseMenuClose();
  void PrivacyPolicy();
  void LowVibr();
  void HightVibr();
  void StartVibrIE(int32_t Cost, int32_t money_type);
  void StopVibrIE();
  eng::Routine VibrIE();

  // --- sounds (core/controller_sound.cpp; the sounds themselves in sound/) ---
  // A named effect, in play only (after Loading), as the haptic pulses.
  void playSound(std::string_view name);
  // A piece reaching the magnet: money ticks, diamonds ring; close arrivals climb in pitch.
  void playPieceSound(Currency c);
  sound::PieceStreak pieceStreak;

  // --- tool state ---
  bool Kirka = false;                   // tool in hand: false the axe, true the pickaxe
  std::vector<eng::ObjectRef> AxeBox;   // tool models; 3 the big gold axe, 7 the big gold pickaxe
  float AxeForse = 0;
  float PickForse = 0;
  eng::Ref<PlayerTrigger> PT;
  eng::Ref<PlayerMagnite> PM;

  void SmenaTool();
  void SmenaTopora(bool Kirka);

  // --- adverts and reward offers (ads/) ---
  eng::Ref<AdsManager> ADS_SC;     // the advert service on this object, taken at start
  eng::ObjectRef UI_Blocker;       // swallows every touch while a video runs
  eng::ObjectRef MessagePanel;
  eng::Ref<eng::UiText> MessageText;
  int32_t RewordTime = 0;          // seconds counted toward the next reward; not saved
  int32_t RewardType = 0;          // last reward pickup: 2 money box, 5 diamond box
  int32_t MoneyAdsCount = 0;       // Money paid by the money box on offer
  int32_t AlmazAdsCount = 0;       // Ore paid by the diamond box on offer
  eng::ObjectRef AdsPredlPanel, MoneyPredl, AlmazPredl;
  // Amount labels of each card, for texts of 2, 3, 4, 5 and any other number of characters.
  std::vector<eng::Ref<eng::UiText>> MoneyBoxDescriptionTextBox, AlmazBoxDescriptionTextBox;

  void ReklamaStart();
  void ReklamaStop();
  eng::Routine RewordTimerIE();
  void RewardTypeVoid(int32_t type);
  void MoneyPredlOpen();
  void AlmazPredlOpen();
  void RewardAdsStart();
  void AdsPredlClose();
  void AdsReward();
  void UpgradeAdsVoid(int32_t index);

  // --- what the finished buildings and the upgrades set; the reward boxes are sized by them ---
  bool StiralkaBuild = false;
  bool OreBuild = false;
  bool BitcoinFarmBuild = false;
  bool EfirFarmBuild = false;
  bool Most_2 = false;
  bool Most_3 = false;
  float StiralkaSpeed = 0;
  float BitcoinSpeed = 0;
  float OrePassiveSpeed = 0;
  float EfirSpeed = 0;

  // --- exchange (exchange/) ---
  int32_t ObmenKoef = 1;  // the running exchange's scale
  eng::ObjectRef EkranOn, EkranOff, Coin;  // the last entered exchanger's screens and coin template
  // The running exchange routines' current values, for tools; ExchangeRunning is the
  // kind (1 or 2) while an exchange runs, else 0.
  int32_t ExchangeRunning = 0;
  float ExchangeTickDelay = 0, ExchangeCoinDelay = 0, ExchangeCounterSpeed = 0;

  void ObmenStart(int32_t Koef);
  void ObmenStart2(int32_t Koef);
  void ObmenStop();
  void ObmenStop2();
  eng::Routine ObmenIE();
  eng::Routine ObmenIE2();
  eng::Routine ObmenVisualIE();
  eng::Routine ObmenVisualIE2();

  // --- producers and upgrade rows (economy/) ---
  eng::Ref<MoneyPassiveController> StiralkaSC, FermaSC, OrePassiveSC, EfirSC;
  // The speed copies StiralkaSpeed, ... live with the reward offers above, which read them.
  std::vector<eng::Ref<Upgrade_Box_Class>> Upgrades;

  void UpgradeButtonVoid(int32_t UpgradeIndex);
  void CostProverka();
  void AxeLevelVoid(float value);
  void MagnetLevelVoid(float value);
  void StiralkaSpeedVoid(float value);
  void StiralkaStockVoid(float value);
  void FermaSpeedVoid(float value);
  void FermaStockVoid(float value);
  void OrePassiveSpeedVoid(float value);
  void OrePassiveStockVoid(float value);
  void EfirSpeedVoid(float value);
  void EfirStockVoid(float value);
  void PickLevelVoid(float value);

  // --- wallets by currency, for the game's other folders ---
  int32_t& walletBalance(Currency c);
  eng::Ref<eng::Animator>& walletCounter(Currency c);
  // The add operation of that currency (MoneyPlus, ...).
  void walletPlus(Currency c, int32_t amount);
  // A direct change: the balance moves, is saved and shown, without the counter's bump.
  void walletPlusQuietly(Currency c, int32_t amount);

  // --- construction effects (construction/controller_effects.cpp) ---
  eng::ObjectRef StrelkaTree_1, StrelkaTree_2;  // guide arrows the first exchanger hides; either may be unset
  eng::ObjectRef StrelkaTree_House;             // guide arrow the first exchanger shows
  eng::ObjectRef House_1, House_2;              // the house before and after its upgrade
  eng::ObjectRef Most2, Most3;                  // camera targets at the second and third bridge; each parent carries its site
  // Run by a finishing site, chosen by its object name (construction/construction_effects.cpp).
  void StiralkaUnlock();
  void BitcoinFarmUnlock();
  void ObmenBuildVoid();
  void HouseBuildVoid();
  void Most_1_Build();
  void Obmen_2_BuildVoid();
  void OrePassiveBuildVoid();
  void Most_2_Unlock();
  void Most_3_Unlock();
  void Obmen_3_BuildVoid();
  void Obmen_4_BuildVoid();
  void Most_4_Unlock();
  void Most_5_Unlock();
  void EfirFarmUnlock();
  void StatuyaBuildVoid();

  // --- guided camera sequences (core/controller_sequences.cpp); started by name, in play ---
  eng::Routine ObuchenieCameraHouseIE();
  eng::Routine HouseUpgradeIE();
  eng::Routine DrillerIE();
  eng::Routine ObuchenieBridgeOpenIE();

  // --- engine hooks ---
  void start() override;
  void onApplicationPause(bool paused) override;

  static void describe(eng::TypeBuilder<GameController>& t);

 private:
  int32_t PlitkaCount = 0;  // tiles opened since the scene started, restored ones included
  // Registers the tiles and sites, lands what the ledger holds, loads and restores them.
  void startConstruction();
  static void describeConstruction(eng::TypeBuilder<GameController>& t);

  // One mechanism for the four currencies (core/controller_wallets.cpp); the named
  // operations are thin entry points.
  void startWallets();
  void add(Currency c, int32_t amount);
  void changeBalance(Currency c, int32_t amount);  // stops at the 32-bit limits
  void display(Currency c);
  eng::Routine BumpIE(Currency c);
  void setLoadingScreenFlag(bool on);
  void startSettings();
  void startSound();
  // At the end of loading: the music, and the click of a plain button press.
  void startPlaySounds();
  // The audio follows the Sound switch: heard exactly while it is 1.
  void applySoundSwitch();
  // One switch of the settings: its switch-off control is shown exactly while it is on.
  void setSwitch(const eng::ObjectRef& offButton, int32_t& value, std::string_view key, bool on);
  eng::SettingsStore& store();

  // Each concern registers its own fields and operations, in this order.
  static void describeStartUp(eng::TypeBuilder<GameController>& t);
  static void describeWallets(eng::TypeBuilder<GameController>& t);
  static void describeSettings(eng::TypeBuilder<GameController>& t);
  static void describeHaptics(eng::TypeBuilder<GameController>& t);
  static void describeTools(eng::TypeBuilder<GameController>& t);
  static void describeAds(eng::TypeBuilder<GameController>& t);  // ads/game_controller_ads.cpp

  static void describeExchange(eng::TypeBuilder<GameController>& t);
  static void describeEconomy(eng::TypeBuilder<GameController>& t);
  static void describeEffects(eng::TypeBuilder<GameController>& t);  // construction/controller_effects.cpp

  // The guided sequences' shared steps.
  void PlayerControllerReset();
  // Opening: blocks the interface and the player, hides a shown joystick; true when it hid it.
  bool openSequence(std::string_view name);
  // Closing: lifts the blocks, shows the joystick again when this sequence hid it.
  void closeSequence(std::string_view name, bool hidJoystick);
  // Points the camera at `target`; the sequence then waits for cameraArrived().
  void aimCamera(const eng::ObjectRef& target);
  bool cameraArrived() const;
  // The joystick switch and its images; a switch by the player ends a sequence's claim on it.
  void setJoyStickSwitch(bool on);
};

// The scene's hub: the GameController on the object tagged "GameController", or null.
GameController* findGameController(eng::Scene& scene);

}  // namespace game
