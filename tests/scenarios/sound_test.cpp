#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "scenario.h"

using nlohmann::json;

namespace {

// How often each thing was heard or felt in one `events` answer: "sound chop", "music
// music", "haptic Selection", "popup" (one a piece's arrival).
std::map<std::string, int> tally(const std::string& line) {
  std::map<std::string, int> n;
  const json answer = json::parse(line);
  for (const json& e : answer["events"]) {
    const std::string kind = e["kind"];
    if (kind == "sound" || kind == "music")
      ++n[kind + " " + e["name"].get<std::string>()];
    else if (kind == "haptic")
      ++n["haptic " + e["type"].get<std::string>()];
    else if (kind == "popup")
      ++n["popup"];
  }
  return n;
}

int sounds(const std::map<std::string, int>& n) {
  int total = 0;
  for (const auto& [what, count] : n)
    if (what.starts_with("sound ") || what.starts_with("music ")) total += count;
  return total;
}

int count(const std::map<std::string, int>& n, const std::string& what) {
  auto it = n.find(what);
  return it == n.end() ? 0 : it->second;
}

long long wallet(const std::string& stateLine, const char* currency) {
  return json::parse(stateLine)["wallets"][currency].get<long long>();
}

// A new player's first minutes, one kind of game event a stage, each stage closed by
// `events`.
const char* kEveryEvent = R"S(frames 1
events
press Canvas/LoadingScreen/Consent/Accept
events
run 1.2
events
press Canvas/SettingsButton
press Canvas/SettingsMenu/Window/WithdrawConsent
press Canvas/LoadingScreen/Consent/Accept
run 1.1
events
call GameController MoneyPlus 300
walk-to Construction/Builder_Obmenik/Pad 30 1
run 12
events
run 30.5
walk-to "ResourceNodes/TreeSpot (1)" 20 6
run 4
events
walk-to "MoneyPredl_Object(Clone)" 20 1
run 2
events
press Canvas/AdsPredlPanel/Window/Close
events
state
call GameController MoneyPlus 10000
call GameController ObmenStart 1
run 3
call GameController ObmenStop
state
events
call GameController BitcoinPlus 100
call "Construction/Tiles/Plitka (1)" PlitkaOpenStart
run 10
call "Construction/Tiles/Plitka (1)" PlitkaOpenStop
events
)S";

}  // namespace

TEST(Sound, EachGameEventPlaysItsSoundOnceInPlay) {
  const auto r = scenario::play(kEveryEvent, scenario::freshSave("sound-events"));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 37u);  // the last a quit's

  EXPECT_EQ(sounds(tally(r.lines[1])), 0) << "nothing before the consent: " << r.lines[1];

  EXPECT_EQ(sounds(tally(r.lines[3])), 0) << "the first accept comes before play: " << r.lines[3];

  // The loading second is silent; its end starts the music.
  const auto loaded = tally(r.lines[5]);
  EXPECT_EQ(count(loaded, "music music"), 1) << r.lines[5];
  EXPECT_EQ(sounds(loaded), 1) << r.lines[5];

  // In play: the settings button and the withdrawal click; accepting again is answered
  // by the consent's own sound, not a click too.
  const auto buttons = tally(r.lines[10]);
  EXPECT_EQ(count(buttons, "sound button"), 2) << r.lines[10];
  EXPECT_EQ(count(buttons, "sound consent"), 1) << r.lines[10];
  EXPECT_EQ(sounds(buttons), 3) << r.lines[10];

  // Paying for the exchanger: a tick a payment step, the chord once it stands, and the
  // chops and pieces of the tree by the way; each light pulse is a chop or a payment.
  const auto build = tally(r.lines[14]);
  EXPECT_GT(count(build, "sound payment"), 0) << r.lines[14];
  EXPECT_EQ(count(build, "sound building"), 1) << r.lines[14];
  EXPECT_EQ(count(build, "haptic Success"), 1) << r.lines[14];
  EXPECT_EQ(count(build, "haptic Selection"), count(build, "sound payment") + count(build, "sound chop")) << r.lines[14];
  EXPECT_EQ(count(build, "sound piece"), count(build, "popup")) << r.lines[14];

  // Chopping once the reward is due: a knock a node hit, a tick a piece, the box thrown
  // out; touching it opens its offer.
  const auto chop = tally(r.lines[18]);
  EXPECT_GT(count(chop, "sound chop"), 0) << r.lines[18];
  EXPECT_EQ(count(chop, "sound chop"), count(chop, "haptic Selection")) << r.lines[18];
  EXPECT_EQ(count(chop, "sound piece"), count(chop, "popup")) << r.lines[18];
  EXPECT_GE(count(chop, "sound piece"), 25) << r.lines[18];
  EXPECT_EQ(count(chop, "sound reward_box"), 1) << r.lines[18];
  EXPECT_EQ(count(chop, "sound offer"), 0) << r.lines[18];
  EXPECT_EQ(count(tally(r.lines[21]), "sound offer"), 1) << r.lines[21];

  const auto closed = tally(r.lines[23]);
  EXPECT_EQ(count(closed, "sound button"), 1) << r.lines[23];
  EXPECT_EQ(sounds(closed), 1) << r.lines[23];

  // Each exchange tick takes 20 money for 10 bitcoin while the wallet is this full.
  const auto exchange = tally(r.lines[30]);
  const long long bitcoin = wallet(r.lines[29], "Bitcoin") - wallet(r.lines[24], "Bitcoin");
  EXPECT_GT(bitcoin, 0);
  EXPECT_EQ(count(exchange, "sound exchange"), bitcoin / 10) << r.lines[30];

  const auto tile = tally(r.lines[35]);
  EXPECT_GT(count(tile, "sound payment"), 0) << r.lines[35];
  EXPECT_EQ(count(tile, "sound tile"), 1) << r.lines[35];
  EXPECT_EQ(count(tile, "haptic Success"), 1) << r.lines[35];
  EXPECT_EQ(count(tile, "haptic Selection"), count(tile, "sound payment") + count(tile, "sound chop")) << r.lines[35];
}

TEST(Sound, TheSwitchMutesEffectsAndMusicTogetherAndIsRemembered) {
  const auto save = scenario::freshSave("sound-switch");
  const auto off = scenario::play(R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
press Canvas/SettingsButton
press Canvas/SettingsMenu/Window/SoundOff
press Canvas/SettingsMenu/Window/Close
events
walk-to "ResourceNodes/TreeSpot (1)" 20 6
run 4
events
)S", save);
  ASSERT_EQ(off.exitCode, 0) << off.errors;
  ASSERT_EQ(off.lines.size(), 11u);
  for (int i : {3, 4, 5}) EXPECT_TRUE(scenario::has(off.lines[size_t(i)], R"("clicked":true)")) << i;
  // Switching off is the last thing heard: its own click is already muted.
  const auto before = tally(off.lines[6]);
  EXPECT_EQ(count(before, "sound button"), 1) << off.lines[6];
  EXPECT_EQ(sounds(before), 2) << "the music and the settings button: " << off.lines[6];
  const auto chopped = tally(off.lines[9]);
  EXPECT_GT(count(chopped, "haptic Selection"), 0) << "vibration is its own switch: " << off.lines[9];
  EXPECT_EQ(sounds(chopped), 0) << off.lines[9];

  // The next launch starts muted, without its music, until the player switches back on.
  const auto on = scenario::play(R"S(frames 1
run 1.2
events
press Canvas/SettingsButton
press Canvas/SettingsMenu/Window/SoundOn
events
press Canvas/SettingsMenu/Window/Close
events
store
)S", save);
  ASSERT_EQ(on.exitCode, 0) << on.errors;
  ASSERT_EQ(on.lines.size(), 10u);
  EXPECT_EQ(sounds(tally(on.lines[2])), 0) << on.lines[2];
  EXPECT_TRUE(scenario::has(on.lines[4], R"("clicked":true)")) << on.lines[4];
  const auto back = tally(on.lines[5]);
  EXPECT_EQ(count(back, "music music"), 1) << on.lines[5];
  EXPECT_EQ(count(back, "sound button"), 1) << on.lines[5];
  EXPECT_EQ(sounds(back), 2) << on.lines[5];
  EXPECT_EQ(count(tally(on.lines[7]), "sound button"), 1) << on.lines[7];
  EXPECT_TRUE(scenario::has(on.lines[8], R"("Sound":{"type":"int","value":1})")) << on.lines[8];
}

TEST(Sound, RestoringAFinishedBuildingAndTileIsSilentAndPlayStartsWithTheMusic) {
  const auto save = scenario::freshSave("sound-restore");
  const auto built = scenario::play(R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
call GameController MoneyPlus 300
walk-to Construction/Builder_Obmenik/Pad 30 1
run 12
call GameController BitcoinPlus 100
call "Construction/Tiles/Plitka (1)" PlitkaOpenStart
run 10
events
)S", save);
  ASSERT_EQ(built.exitCode, 0) << built.errors;
  ASSERT_EQ(built.lines.size(), 11u);
  const auto played = tally(built.lines[9]);
  ASSERT_EQ(count(played, "sound building"), 1) << built.lines[9];
  ASSERT_EQ(count(played, "sound tile"), 1) << built.lines[9];

  const auto relaunch = scenario::play(R"S(frames 1
events
run 0.9
events
get "Construction/Tiles/Plitka (1)" PlitkaController Building
run 0.3
events
)S", save);
  ASSERT_EQ(relaunch.exitCode, 0) << relaunch.errors;
  ASSERT_EQ(relaunch.lines.size(), 8u);
  EXPECT_EQ(sounds(tally(relaunch.lines[1])), 0) << relaunch.lines[1];
  EXPECT_EQ(sounds(tally(relaunch.lines[3])), 0) << relaunch.lines[3];
  EXPECT_TRUE(scenario::has(relaunch.lines[4], "true")) << "the tile was restored open: " << relaunch.lines[4];
  const auto loaded = tally(relaunch.lines[6]);
  EXPECT_EQ(count(loaded, "music music"), 1) << relaunch.lines[6];
  EXPECT_EQ(sounds(loaded), 1) << relaunch.lines[6];
}

TEST(Sound, APauseAndARewardedVideoHoldTheAudioUntilTheyEnd) {
  const auto r = scenario::play(R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
events
pause
call GameController AgreementOn
events
resume
call GameController AgreementOn
events
ad ready
frames 1
call GameController RewardAdsShow
call GameController AgreementOn
frames 1
events
ad close
frames 1
call GameController AgreementOn
events
)S", scenario::freshSave("sound-hold"));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 21u);
  EXPECT_EQ(sounds(tally(r.lines[6])), 0) << "paused: " << r.lines[6];
  EXPECT_EQ(count(tally(r.lines[9]), "sound consent"), 1) << "resumed: " << r.lines[9];
  EXPECT_TRUE(scenario::has(r.lines[15], R"("what":"request")")) << "the video was asked for: " << r.lines[15];
  EXPECT_EQ(sounds(tally(r.lines[15])), 0) << "under the video: " << r.lines[15];
  EXPECT_EQ(count(tally(r.lines[19]), "sound consent"), 1) << "after it: " << r.lines[19];
}
