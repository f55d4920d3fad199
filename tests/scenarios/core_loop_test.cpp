#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "core/save_keys.h"
#include "platform/services/log.h"
#include "platform/store/sqlite_store.h"
#include "scenario.h"

using scenario::has;
using scenario::number;

namespace {

// 20 pieces of 1 and 5 of 7 on every tree and every stone of the scene.
constexpr long long kNodeValue = 20 * 1 + 5 * 7;
constexpr int kFirstBridgeSite = 7;  // Builder_Most_1's place among the sites
constexpr int kTiles = 3;

const char* kChopAndCollect = R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
walk-to "ResourceNodes/TreeSpot (1)" 20 6
run 6
state
store
walk-to World/Strait/LandingSouth 20 1
walk-to World/Strait/LandingNorth 20 1
state
walk-to "ResourceNodes/StoneSpot (1)" 30 6
run 6
state
store
)S";

// The stones stand beyond the strait: a save with the tiles open and the first bridge built,
// as a player has it by then, lets the worker over.
std::filesystem::path saveWithTheTiles(const std::string& name, bool firstBridge) {
  const auto path = scenario::freshSave(name);
  eng::Log log;
  auto store = eng::SqliteStore::open(path, log);
  EXPECT_TRUE(store) << store.error();
  if (store) {
    if (firstBridge) (*store)->setInt(game::keys::indexed(game::keys::PrefsBuildUnlock, kFirstBridgeSite), 1);
    for (int tile = 0; tile < kTiles; ++tile) (*store)->setInt(game::keys::indexed(game::keys::PrefsPlitkaUnlock, tile), 1);
    (*store)->save();
  }
  return path;
}

std::filesystem::path saveWithTheFirstBridge(const std::string& name) { return saveWithTheTiles(name, true); }

}  // namespace

TEST(CoreLoop, ChoppingATreeAndAStoneCreditsExactlyThePiecesAndSavesThem) {
  const auto r = scenario::play(kChopAndCollect, saveWithTheFirstBridge("core-loop"));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 15u);  // one answer a command, and the end of input answers as quit
  EXPECT_TRUE(has(r.lines[1], "\"clicked\":true"));
  EXPECT_TRUE(has(r.lines[3], "\"arrived\":true")) << r.lines[3];

  // After the tree: money only, in whole nodes, and the store holds the same balance.
  const long long money = number(r.lines[5], "Money");
  EXPECT_GE(money, kNodeValue);
  EXPECT_EQ(money % kNodeValue, 0) << r.lines[5];
  EXPECT_EQ(number(r.lines[5], "Ore"), 0);
  EXPECT_TRUE(has(r.lines[6], "\"MoneyInt\":{\"type\":\"int\",\"value\":" + std::to_string(money) + "}"))
      << r.lines[6];

  // Over the bridge (trees on the way may add money) to the stone: diamonds the same way,
  // and the money stays.
  EXPECT_TRUE(has(r.lines[7], "\"arrived\":true")) << r.lines[7];
  EXPECT_TRUE(has(r.lines[8], "\"arrived\":true")) << r.lines[8];
  EXPECT_EQ(number(r.lines[9], "Ore"), 0) << r.lines[9];
  const long long moneyBeforeTheStone = number(r.lines[9], "Money");
  EXPECT_TRUE(has(r.lines[10], "\"arrived\":true")) << r.lines[10];
  const long long ore = number(r.lines[12], "Ore");
  EXPECT_GE(ore, kNodeValue);
  EXPECT_EQ(ore % kNodeValue, 0) << r.lines[12];
  EXPECT_EQ(number(r.lines[12], "Money"), moneyBeforeTheStone);
  EXPECT_TRUE(has(r.lines[13], "\"OreInt\":{\"type\":\"int\",\"value\":" + std::to_string(ore) + "}")) << r.lines[13];
}

TEST(CoreLoop, TheStraitToTheStonesOpensOnlyWithTheFirstBridge) {
  const char* kCross = R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
walk-to "ResourceNodes/TreeSpot (1)" 20 6
walk-to World/Strait/LandingSouth 20 1
walk-to World/Strait/LandingNorth 20 1
state
)S";
  for (const bool built : {false, true}) {
    const auto r = scenario::play(kCross, saveWithTheTiles(built ? "strait-open" : "strait-shut", built));
    ASSERT_EQ(r.lines.size(), 8u) << r.errors;
    EXPECT_TRUE(has(r.lines[4], "\"arrived\":true")) << r.lines[4];
    EXPECT_EQ(has(r.lines[5], "\"arrived\":true"), built) << r.lines[5];
    // Shut, the worker stands on the near shore, the water's gate in front of it.
    const nlohmann::json state = nlohmann::json::parse(r.lines[6]);
    const double z = state["player"]["position"][2];
    EXPECT_EQ(z > 46, built) << r.lines[6];
  }
}

TEST(CoreLoop, NoStoneIsInTheToolsReachFromTheStartIslandsShore) {
  // Along the whole north shore, the stick pushed north-west and north-east so that the wide
  // swing sweeps at a slant over the strait.
  const char* kAlongTheShore = R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
walk-to World/Strait/LandingSouth 20 1
stick -1 0.6
run 6
get @Player
stick 1 0.6
run 10
stick release
run 2
state
)S";
  const auto r = scenario::play(kAlongTheShore, saveWithTheTiles("shore-sweep", false));
  ASSERT_EQ(r.lines.size(), 13u) << r.errors;
  const nlohmann::json west = nlohmann::json::parse(r.lines[6]), state = nlohmann::json::parse(r.lines[11]);
  EXPECT_LT(double(west["position"][0]), -25) << r.lines[6];
  EXPECT_EQ(state["wallets"]["Ore"], 0) << r.lines[11];
  for (const auto& n : state["nodes"])
    if (n["kind"] == "stone") {
      EXPECT_EQ(n["progress"], 0.0) << n.dump();
    }
  // It did walk the shore: it stands at the far east end of it.
  EXPECT_GT(double(state["player"]["position"][0]), 25) << r.lines[11];
}

TEST(CoreLoop, TheSameSeedAndScriptGiveTheSameRun) {
  const auto a = scenario::play(kChopAndCollect, saveWithTheFirstBridge("same-a"));
  const auto b = scenario::play(kChopAndCollect, saveWithTheFirstBridge("same-b"));
  EXPECT_EQ(a.lines, b.lines);
}

TEST(CoreLoop, AChoppedTreeStandsAgainTenSecondsLater) {
  const auto r = scenario::play(R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
walk-to "ResourceNodes/TreeSpot (1)" 20 6
run 10.5
get "ResourceNodes/TreeSpot (1)"
run 0.1
get "ResourceNodes/TreeSpot (1)#0"
state
)S",
                                scenario::freshSave("respawn"));
  ASSERT_EQ(r.lines.size(), 10u) << r.errors;
  EXPECT_TRUE(has(r.lines[5], "\"childCount\":1")) << "one node a spot";
  EXPECT_TRUE(has(r.lines[7], "\"name\":\"Tree(Clone)\""));
  // The worker still stands there, so the fresh tree is chopped and paid again.
  EXPECT_GE(number(r.lines[8], "Money"), 2 * kNodeValue) << r.lines[8];
}

TEST(CoreLoop, StateListsTheNodesAndEventsShowThePulsesAndPopups) {
  const auto r = scenario::play(R"S(frames 1
call @GameController AgreementOn
run 1.2
events
walk-to "ResourceNodes/TreeSpot (1)" 20 6
run 4
state
events
)S",
                                scenario::freshSave("nodes-events"));
  ASSERT_EQ(r.lines.size(), 9u) << r.errors;
  EXPECT_FALSE(has(r.lines[3], "\"haptic\"")) << "nothing is chopped yet";
  EXPECT_TRUE(has(r.lines[6], R"({"path":"ResourceNodes/TreeSpot (1)/Tree","kind":"tree","progress":25.0,)"))
      << r.lines[6];
  EXPECT_TRUE(has(r.lines[6], R"("kind":"stone","progress":0.0)"));
  // One light pulse per node hit, then the pop-up counting the pieces up.
  EXPECT_TRUE(has(r.lines[7], R"("kind":"haptic","type":"Selection")")) << r.lines[7];
  EXPECT_TRUE(has(r.lines[7], R"({"t":)")) << r.lines[7];
  EXPECT_TRUE(has(r.lines[7], R"("kind":"popup","text":"+ 1"})")) << r.lines[7];
  EXPECT_TRUE(has(r.lines[7], R"("kind":"popup","text":"+ )" + std::to_string(number(r.lines[6], "Money")) + "\"}"))
      << "the last pop-up shows the whole gain";
}

// The pieces a chop releases all sit at the scene root under one name; each reference
// the tree keeps must still name its own piece, so that `get` reads that piece back.
TEST(CoreLoop, TheTreesReferencesToItsReleasedPiecesNameEachPiece) {
  const std::string chop = R"S(frames 1
call @GameController AgreementOn
run 1.2
walk-to "ResourceNodes/TreeSpot (1)" 20 6
run 0.2
get "ResourceNodes/TreeSpot (1)/Tree" TreeSC Dollars
)S";
  const auto r = scenario::play(chop, scenario::freshSave("piece-paths"));
  ASSERT_EQ(r.lines.size(), 7u) << r.errors;
  const auto dollars = nlohmann::json::parse(r.lines[5])["Dollars"];
  ASSERT_EQ(dollars.size(), 25u) << r.lines[5];
  std::set<std::string> paths;
  std::string reads = chop;
  for (const auto& d : dollars) {
    ASSERT_TRUE(d.is_object()) << r.lines[5];
    paths.insert(d["object"].get<std::string>());
    reads += "get \"" + d["object"].get<std::string>() + "\" RigidBody\n";
  }
  EXPECT_EQ(paths.size(), dollars.size()) << "one path a piece: " << r.lines[5];

  // The same run again, reading each piece by its path.
  const auto again = scenario::play(reads, scenario::freshSave("piece-paths-again"));
  ASSERT_EQ(again.lines.size(), 7u + dollars.size()) << again.errors;
  for (size_t i = 0; i < dollars.size(); ++i)
    EXPECT_TRUE(has(again.lines[6 + i], R"("type":"RigidBody")")) << again.lines[6 + i];
}
