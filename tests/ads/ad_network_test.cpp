/*
 * Drives the simulated ad network in two ways: directly, with the test passing in keys, settings
 * and times, and through AdsScene, where the game's own advert service talks to it. The checks
 * look at whether an ad can be shown, what the log holds and what reaches the listener or the
 * game. State moves on when callbacks are delivered, so a test that readies or closes something
 * delivers them before it looks at the reports.
 */
#include <gtest/gtest.h>

#include "ads_scene.h"

using test::AdsScene;

namespace {

TEST(AdKey, OnlyFortyEightLowercaseHexCharactersAreAccepted) {
  const std::string good = AdsScene::kGoodKey;
  // Each entry breaks one rule: wrong length (47 or 49 characters), capitals, or a last character
  // that is no hex digit. The final one has the right length with an embedded NUL, which a check
  // on C strings would miss.
  for (const std::string& bad : {std::string(), good.substr(1), good + "0", std::string(48, 'A'),
                                 std::string("0123456789ABCDEF0123456789abcdef0123456789abcdef"), std::string(47, 'a') + "g",
                                 std::string(47, 'a') + " ", std::string(47, 'a') + '\0'}) {
    EXPECT_FALSE(eng::isWellFormedAdKey(bad)) << bad;
    eng::Log log;
    eng::LogCapture capture(log);
    eng::SimulatedAdNetwork net(&log, {});
    EXPECT_FALSE(net.start(bad, 131));
    EXPECT_TRUE(net.off());
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].level, eng::LogLevel::Error);
    if (bad.size() > 8) {
      EXPECT_FALSE(capture.contains(bad.substr(0, 8))) << "the key is never written out";
    }
    // Even when an ad is made ready by hand, a network that refused its key must not offer it.
    net.makeReady();
    net.deliverCallbacks(0);
    EXPECT_FALSE(net.canShow(eng::kAdRewardedVideo));
  }
  eng::Log log;
  eng::LogCapture capture(log);
  eng::SimulatedAdNetwork net(&log, {});
  EXPECT_TRUE(net.start(good, 131));
  // The log may show four characters of an accepted key and an ellipsis; finding the first five
  // together would mean that more had leaked.
  EXPECT_TRUE(capture.contains("0123…"));
  EXPECT_FALSE(capture.contains(good.substr(0, 5)));
}

TEST(AdsInitialize, StartsTheNetworkOnAndroidOnly) {
  AdsScene android(true);
  EXPECT_TRUE(android.ads->started());
  EXPECT_TRUE(android.ads->mutedWithCalls());
  AdsScene desktop(false);
  EXPECT_FALSE(desktop.ads->started());
  EXPECT_FALSE(desktop.ads->mutedWithCalls());
  // Off Android the network serves without a start, and its reports still reach the game.
  desktop.ads->makeReady();
  desktop.frames();
  desktop.gc->RewardAdsStart();
  // The flag stays false when the ad can be served; the refused network in the next test leaves it
  // true.
  EXPECT_FALSE(desktop.gc->CarutiniStop);
}

TEST(AdsInitialize, AMalformedKeyOnAndroidLeavesTheNetworkOff) {
  AdsScene s(true, "not a key");
  EXPECT_TRUE(s.ads->off());
  EXPECT_TRUE(s.capture.contains("application key is refused"));
  EXPECT_FALSE(s.capture.contains("not a key"));
  s.ads->makeReady();
  s.frames();
  s.gc->RewardAdsStart();
  EXPECT_EQ(s.gc->MessageText->text, "Wait for the ad to load");
  EXPECT_TRUE(s.gc->CarutiniStop);
}

TEST(AdsInitialize, AppliesThePermanentToolStateFirst) {
  AdsScene s;
  EXPECT_EQ(s.pt->DamageKoef_Axe, 1000);
}

TEST(TimedNetwork, ReadiesPlaysAndReportsByItself) {
  eng::Log log;
  eng::SimulatedAdSettings settings;
  settings.servesWithoutStart = true;
  settings.readySeconds = 2;
  settings.videoSeconds = 3;
  eng::SimulatedAdNetwork net(&log, settings);
  struct Listener : eng::RewardedVideoListener {
    std::vector<std::string> heard;
    void onRewardedVideoLoaded(bool) override { heard.push_back("loaded"); }
    void onRewardedVideoShown() override { heard.push_back("shown"); }
    void onRewardedVideoFinished(double, std::string_view) override { heard.push_back("finished"); }
    void onRewardedVideoClosed(bool finished) override { heard.push_back(finished ? "closed+" : "closed-"); }
  } l;
  net.setRewardedVideoListener(&l);
  net.deliverCallbacks(0);
  // Times are absolute seconds, not steps. With readySeconds at 2, the ad is not there at 1.9 and
  // is there at 2.
  net.deliverCallbacks(1.9);
  EXPECT_FALSE(net.canShow(eng::kAdRewardedVideo));
  net.deliverCallbacks(2);
  EXPECT_TRUE(net.canShow(eng::kAdRewardedVideo));
  EXPECT_FALSE(net.canShow(eng::kAdInterstitial));
  net.show(eng::kAdRewardedVideo);
  net.deliverCallbacks(2.5);
  ASSERT_TRUE(net.playing());
  // Shown at 2 and looked at 2.5, so half a second has played; at 5 the full three seconds are
  // over.
  EXPECT_DOUBLE_EQ(net.playing()->elapsed, 0.5);
  net.deliverCallbacks(5);
  EXPECT_TRUE(net.playing()->finished);
  net.closeVideo();
  net.deliverCallbacks(5.1);
  EXPECT_FALSE(net.playing());
  EXPECT_EQ(l.heard, (std::vector<std::string>{"loaded", "shown", "finished", "closed+"}));
  // The next one is ready two seconds after the last closed; closing it early is no finish.
  net.deliverCallbacks(7.0);
  EXPECT_TRUE(net.canShow(eng::kAdRewardedVideo));
  net.show(eng::kAdRewardedVideo);
  net.deliverCallbacks(8);
  // Closed at 8 after a start at 7: one second of three, so the listener hears an unfinished
  // close.
  net.closeVideo();
  net.deliverCallbacks(8.1);
  EXPECT_EQ(l.heard.back(), "closed-");
  // The listener is declared after the network and so destroyed before it; clearing the pointer
  // keeps the network from holding a dangling one.
  net.setRewardedVideoListener(nullptr);
}

}  // namespace
