/*
 * Takes the game controller through whole launches in the core fixture world. A test fills the
 * store, builds the scene, runs frames, then reads fields, labels, stored keys and recorded
 * pulses. Start-up reads the store, so consent and settings must be written before build().
 * Loading turns true one second after consent is found or given, and pulses are dropped until
 * then, which is why tests of play first run for 1.1 seconds.
 */
#include <gtest/gtest.h>

#include "core/save_keys.h"
#include "core_scene.h"

using eng::HapticKind;
using test::CoreScene;

namespace {

// Idle is false while a wallet panel is bumping and true again once it has settled.
bool idle(const eng::Ref<eng::Animator>& a) { return a->getBool("Idle"); }

}  // namespace

TEST(StartUp, FirstLaunchWritesWalletsOnlyAndWaitsForConsent) {
  CoreScene s;
  s.build();
  s.frames(1);
  auto& gc = *s.gc;
  for (auto key : {game::keys::MoneyInt, game::keys::BitcoinInt, game::keys::OreInt, game::keys::EfirInt}) {
    ASSERT_TRUE(s.store.hasKey(key)) << key;
    EXPECT_EQ(s.store.getInt(key), 0);
  }
  EXPECT_EQ(s.store.values().size(), 4u);  // no settings key, no consent
  EXPECT_EQ(gc.MoneyText->text, "0");
  EXPECT_TRUE(gc.MoneyPanel->activeSelf());
  EXPECT_FALSE(gc.OrePanel->activeSelf());
  EXPECT_FALSE(gc.EfirPanel->activeSelf());
  EXPECT_EQ(gc.Sound, 1);
  EXPECT_EQ(gc.Vibration, 1);
  EXPECT_EQ(gc.JoyStick, 1);
  EXPECT_TRUE(s.loadingScreen->activeSelf());
  s.seconds(5);
  EXPECT_FALSE(gc.Loading);  // the consent screen waits

  gc.AgreementOn();
  EXPECT_EQ(s.store.getInt(game::keys::ConsentAccept), 1);
  EXPECT_TRUE(gc.LoadingMenu->getBool("Active"));
  const double accepted = s.now();
  while (!gc.Loading && s.now() < accepted + 2) s.frames(1);
  // The loop above looks once a frame, so the end may be seen up to one frame of 1/60 second late;
  // the tiny extra absorbs rounding in the clock.
  EXPECT_NEAR(s.now() - accepted, 1.0, 1.0 / 60 + 1e-9);
  EXPECT_FALSE(gc.LoadingMenu->getBool("Active"));
  EXPECT_FALSE(s.loadingScreen->activeSelf());
}

TEST(StartUp, LaterLaunchLoadsByItselfInOneSecondAndRestoresWallets) {
  CoreScene s;
  s.store.setInt(game::keys::ConsentAccept, 1);
  s.store.setInt(game::keys::MoneyInt, 1250);
  s.store.setInt(game::keys::OreInt, 12345678);
  s.build();
  s.frames(1);
  // 1250 is exactly 1.25 thousand, and the tie rounds up to 1.3K.
  EXPECT_EQ(s.gc->MoneyText->text, "1.3K");
  EXPECT_EQ(s.gc->OreText->text, "12.3M");
  EXPECT_TRUE(s.gc->LoadingMenu->getBool("Active"));
  // 0.9 and then 0.2 seconds bracket the one-second loading.
  s.seconds(0.9);
  EXPECT_FALSE(s.gc->Loading);
  s.seconds(0.2);
  EXPECT_TRUE(s.gc->Loading);
  EXPECT_FALSE(s.loadingScreen->activeSelf());
}

// Any stored value but 1 counts as no consent, even a nonzero one, so two seconds pass without
// loading.
TEST(StartUp, ConsentMustBeExactlyOne) {
  for (int stored : {0, 2, -1}) {
    CoreScene s;
    s.store.setInt(game::keys::ConsentAccept, stored);
    s.build();
    s.seconds(2);
    EXPECT_FALSE(s.gc->Loading) << stored;
  }
}

TEST(StartUp, WithdrawingConsentInPlayAndAcceptingAgainLeavesZeroStored) {
  CoreScene s;
  s.store.setInt(game::keys::ConsentAccept, 1);
  s.build();
  s.seconds(1.5);
  ASSERT_TRUE(s.gc->Loading);
  s.gc->SettingsOpen();
  s.gc->AgreementOff();
  EXPECT_EQ(s.store.getInt(game::keys::ConsentAccept), 0);
  EXPECT_TRUE(s.loadingScreen->activeSelf());
  EXPECT_FALSE(s.gc->SettingsMenu->activeSelf());
  EXPECT_FALSE(s.pc->UIBlock);
  s.gc->AgreementOn();
  // The second accept runs the loading again but does not write the key. A launch over this store
  // would find 0 and wait for consent.
  EXPECT_EQ(s.store.getInt(game::keys::ConsentAccept), 0);
  s.seconds(1.1);
  EXPECT_FALSE(s.loadingScreen->activeSelf());
  EXPECT_TRUE(s.gc->Loading);
}

TEST(StartUp, PauseAndResumeSaveTheStore) {
  CoreScene s;
  s.build();
  s.frames(1);
  // Taken after the first frame, so that commits made by start-up are not counted; pause and
  // resume then add one each.
  const int before = s.store.commits();
  s.scene->broadcastApplicationPause(true);
  s.scene->broadcastApplicationPause(false);
  EXPECT_EQ(s.store.commits(), before + 2);
}

TEST(Wallets, AddsSaveRenderAndBumpUntilATenthAfterTheLast) {
  CoreScene s;
  s.build();
  s.frames(1);
  auto& gc = *s.gc;
  gc.MoneyPlus(999);
  EXPECT_EQ(gc.MoneyText->text, "999");
  EXPECT_FALSE(idle(gc.MoneyAnimator));
  s.seconds(0.05);
  // The second add restarts the delay of 0.1 seconds. Without that the panel would be idle at the
  // next check, 0.12 seconds after the first add.
  gc.MoneyPlus(1);
  EXPECT_EQ(gc.MoneyText->text, "1.0K");
  EXPECT_EQ(s.store.getInt(game::keys::MoneyInt), 1000);
  s.seconds(0.07);
  EXPECT_FALSE(idle(gc.MoneyAnimator));  // 0.12 s after the first, 0.07 after the second
  s.seconds(0.05);
  EXPECT_TRUE(idle(gc.MoneyAnimator));

  gc.OrePlus(0);  // an add of 0 still bumps and saves
  EXPECT_FALSE(idle(gc.OreAnimator));
  gc.BitcoinPlus(-5);
  EXPECT_EQ(gc.BitcoinInt, -5);
  EXPECT_EQ(gc.BitcoinText->text, "-5");
  EXPECT_EQ(s.store.getInt(game::keys::BitcoinInt), -5);
}

TEST(Settings, SwitchesPersistAndHideTheirOffControls) {
  CoreScene s;
  s.build();
  s.frames(1);
  auto& gc = *s.gc;
  gc.SoundOff();
  gc.VibrationOff();
  EXPECT_FALSE(gc.Sound_Off_Button->activeSelf());
  EXPECT_FALSE(gc.Vibration_Off_Button->activeSelf());
  EXPECT_EQ(s.store.getInt(game::keys::Sound), 0);
  EXPECT_EQ(s.store.getInt(game::keys::Vibration), 0);
  gc.SoundOn();
  EXPECT_TRUE(gc.Sound_Off_Button->activeSelf());
  EXPECT_EQ(s.store.getInt(game::keys::Sound), 1);

  // A later launch applies them at start-up.
  CoreScene again;
  // The store is copied before build(), so the second scene starts from what the first one saved,
  // as a relaunch would.
  again.store = s.store;
  again.build();
  again.frames(1);
  EXPECT_EQ(again.gc->Sound, 1);
  EXPECT_EQ(again.gc->Vibration, 0);
  EXPECT_FALSE(again.gc->Vibration_Off_Button->activeSelf());
}

TEST(Settings, JoystickOffIsInvisibleButSteersAndOnRestoresExactColours) {
  CoreScene s;
  // Stored before build(), so that start-up itself hides the joystick.
  s.store.setInt(game::keys::JoyStick, 0);
  s.store.setInt(game::keys::ConsentAccept, 1);
  s.build();
  s.frames(1);
  // Hidden before the first frame of play.
  EXPECT_EQ(s.joystickBg->color, (eng::Color{0, 0, 0, 0}));
  EXPECT_EQ(s.knob->color, (eng::Color{0, 0, 0, 0}));
  s.seconds(1.1);
  ASSERT_TRUE(s.gc->Loading);

  // It still steers: press on it and drag right.
  const eng::Vec2 centre(540, 960 - 600);
  // The canvas counts y upward and the window downward, so the centre at y 360 is pressed at 1920
  // - 360 = 1560.
  s.ui().pointerDown(0, s.windowPoint(centre));
  s.frames(1);
  s.ui().pointerMove(0, s.windowPoint(centre + eng::Vec2(150, 0)));
  s.frames(1);
  EXPECT_TRUE(s.pc->MoveBool);
  const float x0 = s.player->position().x;
  s.seconds(0.5);
  EXPECT_GT(s.player->position().x, x0 + 1);
  s.ui().pointerUp(0, s.windowPoint(centre + eng::Vec2(150, 0)));
  s.frames(1);
  EXPECT_FALSE(s.pc->MoveBool);

  s.gc->JoyStickOn();
  // The images were made fully transparent at start-up, so the fixture's colours must have been
  // kept from before that; compared exactly, alpha included.
  EXPECT_EQ(s.joystickBg->color, CoreScene::kBgColor);
  EXPECT_EQ(s.knob->color, CoreScene::kKnobColor);
  EXPECT_EQ(s.store.getInt(game::keys::JoyStick), 1);
}

TEST(Settings, MenusBlockTheJoystickUntilClosed) {
  CoreScene s;
  s.store.setInt(game::keys::ConsentAccept, 1);
  s.build();
  s.seconds(1.1);
  auto* menu = s.scene->createObject("HouseMenu");
  menu->setActive(false);
  // Set by hand to stand for a drag in progress: opening a menu must end it as well as block new
  // ones, or the worker would walk on behind the menu.
  s.pc->MoveBool = true;
  s.gc->MenuOpen(menu->ref());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(s.pc->UIBlock);
  EXPECT_FALSE(s.pc->MoveBool);
  s.gc->HouseMenuClose();
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(s.pc->UIBlock);

  s.gc->SettingsOpen();
  EXPECT_TRUE(s.gc->SettingsMenu->activeSelf());
  EXPECT_TRUE(s.pc->UIBlock);
  s.gc->SettingsClose();
  EXPECT_FALSE(s.gc->SettingsMenu->activeSelf());
  EXPECT_FALSE(s.pc->UIBlock);
}

TEST(Settings, PrivacyPolicyOpensTheConfiguredPage) {
  CoreScene s;
  s.build();
  s.frames(1);
  s.gc->PrivacyPolicy();
  ASSERT_EQ(s.os.openedPages().size(), 1u);
  EXPECT_EQ(s.os.openedPages()[0], "https://example.org/policy");
}

TEST(Haptics, PulsesNeedPlayAndVibrationExactlyOne) {
  CoreScene s;
  s.store.setInt(game::keys::ConsentAccept, 1);
  s.store.setInt(game::keys::Vibration, 2);  // out of range: neither off nor on
  s.build();
  s.frames(1);
  // These two come before loading has ended and the one after it meets a Vibration of 2, so none
  // of the three may leave a pulse.
  s.gc->LowVibr();
  s.gc->HightVibr();
  s.seconds(1.1);
  ASSERT_TRUE(s.gc->Loading);
  EXPECT_EQ(s.gc->Vibration_Off_Button->activeSelf(), true);  // 2 does not run VibrationOff
  s.gc->LowVibr();
  EXPECT_TRUE(s.haptics.pulses().empty());
  s.gc->VibrationOn();
  s.gc->LowVibr();
  s.gc->HightVibr();
  ASSERT_EQ(s.haptics.pulses().size(), 2u);
  EXPECT_EQ(s.haptics.pulses()[0].kind, HapticKind::Selection);
  EXPECT_EQ(s.haptics.pulses()[1].kind, HapticKind::Success);
}

TEST(Haptics, PayingPulseQuickensToTheLastFloatAndStops) {
  CoreScene s;
  s.store.setInt(game::keys::ConsentAccept, 1);
  s.build();
  s.seconds(1.1);
  // A wallet of 10 sets the limit: an amount of 11 is refused, while 10, just affordable, starts
  // the pulse below.
  s.gc->MoneyInt = 10;
  s.gc->StartVibrIE(10, 1);  // wrong kind: nothing
  s.gc->StartVibrIE(11, 0);  // too little money: nothing
  s.seconds(1);
  EXPECT_TRUE(s.haptics.pulses().empty());
  s.gc->StartVibrIE(10, 0);
  s.seconds(6);
  s.gc->StopVibrIE();
  auto pulses = s.haptics.take();
  ASSERT_GT(pulses.size(), 30u);
  // Repeats the interval rule in float, so that rounding matches. Each gap is 0.95 of the last,
  // 0.25, 0.2375 and so on, until the next would not exceed 0.1; the 18th gap, about 0.1045, then
  // repeats. Gaps are compared as clock ticks, not as raw seconds.
  float t = 0.25f;
  for (size_t i = 1; i < pulses.size(); ++i) {
    EXPECT_EQ(eng::secondsToTicks(pulses[i].time - pulses[i - 1].time), eng::secondsToTicks(double(t)))
        << "interval " << i;
    const float u = t * 0.95f;
    if (u > 0.1f) t = u;
  }
  s.seconds(1);
  EXPECT_TRUE(s.haptics.pulses().empty());
}

TEST(Haptics, RestoringIsSilentUntilLoadingEnds) {
  CoreScene s;
  s.build();
  s.frames(1);
  s.gc->MoneyInt = 100;
  // Kind and amount would both do, as 100 covers 10, but no consent is stored, so loading never
  // ends and the pulse stays silent.
  s.gc->StartVibrIE(10, 0);
  s.seconds(1);
  s.gc->StopVibrIE();
  EXPECT_TRUE(s.haptics.pulses().empty());
}
