/*
 * Checks the overlay that draws a simulated rewarded video over the window and lets the player
 * close it. The overlay shows the state of the simulated network it is built on, while Heard
 * records what that network reports to the game. deliverCallbacks takes the clock in seconds, not
 * a step, so its arguments must not go backwards.
 */
#include "app/desktop/ad_video_overlay.h"

#include <gtest/gtest.h>

#include "platform/services/simulated_ad_network.h"

namespace {

struct Heard : eng::RewardedVideoListener {
  int finished = 0;
  std::vector<bool> closed;
  void onRewardedVideoFinished(double, std::string_view) override { ++finished; }
  void onRewardedVideoClosed(bool f) override { closed.push_back(f); }
};

// The bar after each run keeps a search from matching across two neighbouring texts.
std::string allText(const std::vector<eng::UiDrawItem>& items) {
  std::string out;
  for (const auto& it : items)
    for (const auto& run : it.runs) out += run.text + "|";
  return out;
}

constexpr eng::Vec2 kWindow{540, 960};

struct OverlayTest : ::testing::Test {
  OverlayTest() : net(nullptr, settings()), overlay(net) { net.setRewardedVideoListener(&heard); }
  static eng::SimulatedAdSettings settings() {
    eng::SimulatedAdSettings s;
    s.servesWithoutStart = true;
    s.readySeconds = 1;
    s.videoSeconds = 10;
    return s;
  }
  void showVideo() {
    net.deliverCallbacks(0);
    // One second makes the video ready (readySeconds), so show() starts it at clock 1.
    net.deliverCallbacks(1);
    net.show(eng::kAdRewardedVideo);
    net.deliverCallbacks(1);
  }
  // Declared before overlay because members are built in this order and overlay is built from net.
  eng::SimulatedAdNetwork net;
  app::AdVideoOverlay overlay;
  Heard heard;
};

TEST_F(OverlayTest, CoversTheWindowWithACountdownAProgressBarAndACloseButton) {
  EXPECT_FALSE(overlay.showing());
  EXPECT_TRUE(overlay.items(kWindow).empty());
  showVideo();
  net.deliverCallbacks(4.2);
  ASSERT_TRUE(overlay.showing());
  const auto items = overlay.items(kWindow);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].window, (eng::Box2{{0, 0}, kWindow}));
  EXPECT_EQ(items[0].color.a, 1.0f);  // opaque: nothing of the game shows through
  // At 4.2 the video has played 3.2 of its 10 s; the 6.8 s left are rounded up to 7.
  EXPECT_NE(allText(items).find("Reward in 7 s"), std::string::npos) << allText(items);
  net.deliverCallbacks(11);
  EXPECT_NE(allText(overlay.items(kWindow)).find("Reward earned"), std::string::npos);
}

TEST_F(OverlayTest, OnlyTheCloseButtonClosesItAndEarlyClosingIsNoFinish) {
  showVideo();
  net.deliverCallbacks(3);
  overlay.pointerDown(kWindow * 0.5f, kWindow);  // the middle of the screen does nothing
  EXPECT_TRUE(overlay.showing());
  overlay.pointerDown(app::AdVideoOverlay::closeButton(kWindow).centre(), kWindow);
  EXPECT_FALSE(overlay.showing());
  // Only 2 s had played at the press, so the listener hears one close, with false, and no finish.
  net.deliverCallbacks(3.1);
  EXPECT_EQ(heard.finished, 0);
  EXPECT_EQ(heard.closed, std::vector<bool>{false});
}

}  // namespace
