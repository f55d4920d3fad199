// A save with finished buildings comes back through the protocol silently, and `state`
// shows the world as their effects leave it.
#include <gtest/gtest.h>

#include "platform/services/log.h"
#include "platform/store/sqlite_store.h"
#include "tests/app/headless/headless_test_support.h"

namespace headless::test {
namespace {

using nlohmann::json;

std::string effectsWorld() { return (fs::path(GAME_SOURCE_DIR) / "tests/construction/fixtures/effects_world.json").string(); }

// Site registry positions of the effects world, in scene order.
constexpr int kSites = 9;
// Also serves as a count: passed as finishedSites, 7 finishes sites 0 to 6 and leaves both bridges
// unbuilt.
constexpr int kFirstBridge = 7;  // Builder_Most_2, then Builder_Most_3

// Writes a save with the first finishedSites sites done, plays the script on it and returns the
// parsed answers in command order, so a[i] answers the script's command i, counted from 0. If the
// store does not open the result is empty, which the callers' size checks catch before they index
// it.
std::vector<json> playOnSave(const fs::path& save, int finishedSites, const std::string& script) {
  {
    // This block ends before the session starts, so the store is closed by then; a save still held
    // open here would be in use when the runner opens it.
    eng::Log log;
    auto store = eng::SqliteStore::open(save, log);
    EXPECT_TRUE(store) << store.error();
    if (!store) return {};
    (*store)->setInt("ConsentAccept", 1);
    for (int i = 0; i < finishedSites; ++i) (*store)->setInt("Prefs_Build_Unlock_" + std::to_string(i), 1);
    (*store)->save();
  }
  HeadlessOptions options;
  options.scene = effectsWorld();
  options.save = save.string();
  SessionOutput out = runSession(options, script);
  EXPECT_EQ(out.exitCode, 0) << out.errors;
  std::vector<json> answers;
  for (const auto& line : out.lines) answers.push_back(parsed(line));
  return answers;
}

TEST(ConstructionRestore, EveryBuildingFinishedComesBackSilently) {
  ScratchDir dir;
  auto a = playOnSave(dir / "save.db", kSites, "run 1.5\nstate\nevents\nget Guides/House_2\nget Canvas/EfirPanel\n");
  ASSERT_GE(a.size(), 5u);
  const json& state = a[1];
  EXPECT_EQ(state["Loading"], true);
  EXPECT_EQ(state["flags"], json::parse(R"({"ObmenBuildBool": true, "StiralkaBuild": true, "BitcoinFarmBuild": true,
      "OreBuild": true, "EfirFarmBuild": true, "Most_2": true, "Most_3": true})"));
  EXPECT_EQ(state["camera"]["target"], "Player") << "no sequence took the camera";
  // The finished state must arrive without the signs of a building being finished in play: no
  // haptics, no camera sequence and no stage analytics.
  for (const json& e : a[2]["events"]) {
    EXPECT_NE(e["kind"], "haptic") << e;
    EXPECT_NE(e["kind"], "sequence") << e;
    if (e["kind"] == "analytics") {
      EXPECT_FALSE(e["event"].get<std::string>().starts_with("stage")) << e;
    }
  }
  EXPECT_EQ(a[3]["activeSelf"], true) << "the house is the upgraded one";
  EXPECT_EQ(a[4]["activeSelf"], true) << "the Efir counter is shown";
}

TEST(ConstructionRestore, ARestoredDiamondCollectorLeavesBothBridgesOpen) {
  ScratchDir dir;
  auto a = playOnSave(dir / "save.db", kFirstBridge,
                      "run 1.5\nstate\nget Builder_Most_2 BuilderSC Unlock\nget Builder_Most_3 BuilderSC Unlock\n");
  ASSERT_GE(a.size(), 4u);
  EXPECT_EQ(a[1]["flags"]["OreBuild"], true);
  // The bridges are not built yet, so their flags stay false while Unlock is already true on both
  // sites.
  EXPECT_EQ(a[1]["flags"]["Most_2"], false);
  EXPECT_EQ(a[2]["Unlock"], true);
  EXPECT_EQ(a[3]["Unlock"], true);
}

TEST(ConstructionRestore, AFinishInPlayShowsTheSequenceAndTheCamerasTarget) {
  ScratchDir dir;
  auto a = playOnSave(dir / "save.db", 0,
                      "run 1.5\nevents\ncall @GameController ObmenBuildVoid\nrun 1.05\nstate\nrun 10\nstate\nevents\n");
  ASSERT_GE(a.size(), 8u);
  // a[4] is the first `state`, 1.05 s after the building was finished: the camera has its new
  // target but is still on the way. a[6], ten seconds later, has it back on the player.
  EXPECT_EQ(a[4]["camera"]["target"], "Guides/HouseView");
  EXPECT_EQ(a[4]["camera"]["arrived"], false);
  EXPECT_EQ(a[6]["camera"]["target"], "Player");
  std::vector<std::string> phases;
  for (const json& e : a[7]["events"])
    if (e["kind"] == "sequence") {
      EXPECT_EQ(e["name"], "ObuchenieCameraHouseIE");
      phases.push_back(e["phase"]);
    }
  // Exactly one start and one end, in that order: a sequence that ran twice or never ended would
  // change the list.
  EXPECT_EQ(phases, (std::vector<std::string>{"start", "end"}));
}

}  // namespace
}  // namespace headless::test
