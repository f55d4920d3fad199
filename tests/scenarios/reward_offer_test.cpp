/*
 * Plays rewarded videos through to what they pay: money from a chopped box, and a level for an
 * upgrade row. The scripts stand in for the ad service with the lines ad ready, ad finish and ad
 * close, each followed by a frame before the result is read, except that the first test looks at
 * the state while the video is still open. Answers are found by command position, so a change to a
 * script moves the indices below it.
 */
#include <gtest/gtest.h>

#include "scenario.h"

using scenario::has;
using scenario::number;

namespace {

// The reward timer runs once the first exchanger stands: its effect, as finishing it runs.
const char* kRewardBox = R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
call GameController ObmenBuildVoid
run 30.5
state
walk-to "ResourceNodes/TreeSpot (1)" 20 6
run 4
find AdsTrigger
walk-to "MoneyPredl_Object(Clone)" 20 1
run 2
state
ad ready
frames 1
press Canvas/AdsPredlPanel/Window/Watch
state
ad finish
ad close
frames 1
state
store
events
)S";

}  // namespace

TEST(RewardOffer, ABoxChoppedAfterThirtySecondsPaysWhatItsCardShowedAfterAWatchedVideo) {
  const auto r = scenario::play(kRewardBox, scenario::freshSave("reward-offer"));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // The script has 22 commands and no quit; the end of the input is answered as one, which makes
  // 23.
  ASSERT_EQ(r.lines.size(), 23u);
  EXPECT_TRUE(has(r.lines[5], R"("reward":{"time":0,"pending":true})")) << r.lines[5];
  EXPECT_TRUE(has(r.lines[8], "\"MoneyPredl_Object(Clone)\"")) << r.lines[8];

  // Touching the landed box opens the money offer: axe force 1, nothing built.
  const std::string& open = r.lines[11];
  EXPECT_TRUE(has(open, R"("offer":{"kind":"money","amount":750})")) << open;
  EXPECT_TRUE(has(open, R"("placement":"MoneyBox")")) << open;
  const long long before = number(open, "Money");

  EXPECT_TRUE(has(r.lines[14], R"("clicked":true)")) << r.lines[14];
  EXPECT_TRUE(has(r.lines[15], R"("resumed":false)")) << r.lines[15];
  // The video is open but not finished: the game is paused and the wallet must be untouched.
  // Paying on the press would fail here.
  EXPECT_EQ(number(r.lines[15], "Money"), before);

  const std::string& paid = r.lines[19];
  EXPECT_EQ(number(paid, "Money"), before + 750) << paid;
  EXPECT_TRUE(has(paid, R"("offer":null)")) << paid;
  EXPECT_TRUE(has(paid, R"("resumed":true)")) << paid;
  EXPECT_TRUE(has(r.lines[20], "\"MoneyInt\":{\"type\":\"int\",\"value\":" + std::to_string(before + 750) + "}"))
      << r.lines[20];
  const std::string& events = r.lines[21];
  EXPECT_TRUE(has(events, R"("kind":"analytics","event":"reward_type - money_box")")) << events;
  // Each report is searched for on its own in the whole answer, so this proves that all four were
  // logged but not in which order.
  for (const char* what : {"request", "shown", "finished", "closed"})
    EXPECT_TRUE(has(events, std::string(R"("kind":"ad","what":")") + what + "\"")) << what;
}

// Three attempts in one run: a press with no video ready, a press with one ready followed by a
// second finish and close that belong to no video, and a direct call for row 3.
TEST(RewardOffer, AVideoWonInTheHouseMenuRaisesItsRowAndTakesNothing) {
  const auto r = scenario::play(R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
call GameController MenuOpen Canvas/HouseMenu
press Canvas/HouseMenu/Window/Tools/Upgrade0/Video
events
run 3
ad ready
frames 1
press Canvas/HouseMenu/Window/Tools/Upgrade0/Video
ad finish
ad close
frames 1
ad finish
ad close
frames 1
ad ready
frames 1
call GameController UpgradeAdsVoid 3
ad finish
ad close
frames 1
state
store
)S",
                                scenario::freshSave("upgrade-video"));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 25u);
  // No video ready: the message, and nothing else; it goes by itself.
  EXPECT_TRUE(has(r.lines[4], R"("clicked":true)")) << r.lines[4];
  EXPECT_TRUE(has(r.lines[5], R"("kind":"message","text":"Wait for the ad to load")")) << r.lines[5];
  // Not even a request may be logged when no video is ready.
  EXPECT_FALSE(has(r.lines[5], R"("kind":"ad")")) << r.lines[5];
  EXPECT_TRUE(has(r.lines[9], R"("clicked":true)")) << r.lines[9];

  // Row 0 by its video button, once: the stray reports after it pay nothing. Row 3 (locked,
  // its buy button disabled) by the hub's operation. No wallet pays for either.
  const std::string& state = r.lines[22];
  // Exactly level 2: a stray report that counted would have raised the row again.
  EXPECT_TRUE(has(state, R"("index":0,"name":"Player Axe Force","level":2,)")) << state;
  EXPECT_TRUE(has(state, R"("index":3,"name":"Washer Stock","level":2,)")) << state;
  // The match is on raw text, so it also depends on the order in which the fields are written.
  EXPECT_TRUE(has(state, R"("index":3,"name":"Washer Stock","level":2,"cost":30,"value":200.0,"interactable":false,)"))
      << state;
  EXPECT_TRUE(has(state, R"("wallets":{"Money":0,"Bitcoin":0,"Ore":0,"Efir":0})")) << state;
  EXPECT_TRUE(has(r.lines[23], R"("Upgrade_Level_0":{"type":"int","value":2})")) << r.lines[23];
  EXPECT_TRUE(has(r.lines[23], R"("Upgrade_Level_3":{"type":"int","value":2})")) << r.lines[23];
}
