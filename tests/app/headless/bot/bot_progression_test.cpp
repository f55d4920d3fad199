// The bot plays the main scene on the default seed to the statue; a save taken at every
// stage restores silently to the state it had. Long: a whole game, a couple of seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless/bot/bot_player.h"
#include "app/headless/headless_game.h"
#include "app/headless/run_headless.h"
#include "app/protocol/protocol.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kStages[] = {"Washer",   "Bitcoin_farm", "Atm_1",      "House",       "Bridge_1",
                                   "Atm_2",    "Diamond_Collector", "Bridge_2", "Bridge_3", "Atm_3",
                                   "Atm_4",    "Bridge_4",     "Bridge_5",   "Etcoin_farm", "6_statue"};

// What a restart must give back as it was: the keys a save rebuilds. Game time, the
// worker's place, the nodes, the producers' running contents, the camera and the reward
// timer go on by themselves and are left out, and so is what sites and tiles still
// charge (`check`, kept in memory only), what a finished target still counts (its last
// token may have overshot) and whether an upgrade button is lit (set when the menu opens).
json lasting(const json& state) {
  json out;
  for (const char* key : {"wallets", "sites", "tiles", "tilesOpen", "upgrades", "flags", "house", "inflight"})
    if (state.contains(key)) out[key] = state[key];
  for (const char* list : {"sites", "tiles"})
    if (out.contains(list))
      for (auto& entry : out[list]) {
        entry.erase("check");
        if (entry.value("finished", false) || entry.value("open", false))
          for (const char* key : {"remaining", "unlocked"}) entry.erase(key);
      }
  if (out.contains("upgrades"))
    for (auto& row : out["upgrades"]) row.erase("interactable");
  return out;
}

struct StageSave {
  std::string stage;
  json before;      // state when the stage was reached
  fs::path folder;  // the save as it stood then
};

void copySave(const fs::path& save, const fs::path& to) {
  fs::create_directories(to);
  for (const char* suffix : {"", "-wal"})
    if (fs::exists(save.string() + suffix)) fs::copy_file(save.string() + suffix, to / ("save.db" + std::string(suffix)));
}

std::vector<std::string> answers(const fs::path& save, const std::string& script) {
  headless::HeadlessOptions o;
  o.save = save.string();
  std::istringstream in(script);
  std::ostringstream out, err;
  EXPECT_EQ(headless::runHeadless(o, in, out, err), 0) << err.str();
  std::vector<std::string> lines;
  std::istringstream split(out.str());
  for (std::string line; std::getline(split, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(BotProgression, TheBotFinishesTheStatueInTimeReportingEveryStageOnceAndEachStageSaveRestoresSilently) {
  testsupport::ScratchDir dir("bot-progression");
  headless::HeadlessOptions options;
  options.save = (dir / "play.db").string();
  options.quiet = true;
  auto opened = headless::HeadlessGame::open(options, std::cerr);
  ASSERT_TRUE(opened) << opened.error();
  headless::HeadlessGame& game = **opened;
  protocol::Protocol driver = game.driver();
  std::ostringstream log;
  bot::BotPlayer player(driver, {120, false}, log);
  std::vector<StageSave> saves;
  player.onMilestone = [&](const bot::Milestone& m) {
    // As a player who quits once the building's camera tour is over.
    driver.answer("run 20");
    StageSave s{m.stage, lasting(json::parse(*driver.answer("state"))), dir / ("stage-" + std::to_string(saves.size()))};
    EXPECT_TRUE(driver.saveNow());
    copySave(options.save, s.folder);
    saves.push_back(std::move(s));
  };
  const bool done = player.play();
  ASSERT_TRUE(done) << log.str() << *driver.answer("state");

  // Each stage once, in an order the world allows.
  std::vector<std::string> order;
  for (const auto& m : player.timeline().milestones())
    if (m.stage != "Start") order.push_back(m.stage);
  std::vector<std::string> sorted = order, expected(std::begin(kStages), std::end(kStages));
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(sorted, expected) << log.str();
  std::map<std::string, size_t> at;
  for (size_t i = 0; i < order.size(); ++i) at[order[i]] = i;
  for (const char* first : {"Washer", "Bitcoin_farm", "Atm_1", "House"}) EXPECT_LT(at[first], at["Bridge_1"]) << log.str();
  EXPECT_LT(at["Atm_1"], at["House"]);
  // What each building opens: water, a gate or a locked bridge holds the next one back.
  const std::pair<const char*, const char*> kOpens[] = {
      {"Bridge_1", "Atm_2"},  {"Atm_2", "Diamond_Collector"}, {"Diamond_Collector", "Bridge_2"},
      {"Diamond_Collector", "Bridge_3"}, {"Bridge_2", "Atm_3"}, {"Bridge_3", "Atm_4"},
      {"Atm_3", "Bridge_4"},  {"Atm_4", "Bridge_4"},        {"Bridge_4", "Bridge_5"},
      {"Atm_4", "Bridge_5"},
      {"Bridge_5", "Etcoin_farm"}, {"Etcoin_farm", "6_statue"}};
  for (const auto& [first, then] : kOpens) EXPECT_LT(at[first], at[then]) << first << " before " << then << "\n" << log.str();
  EXPECT_EQ(order.back(), "6_statue");
  EXPECT_LE(player.timeline().milestones().back().t, 120 * 60.0);

  // Every stage's save opens to the same world, and nothing of play happens while it does.
  ASSERT_EQ(saves.size(), 16u);
  for (const StageSave& s : saves) {
    const auto lines = answers(s.folder / "save.db", "frames 1\nrun 1.2\nstate\nevents\n");
    ASSERT_EQ(lines.size(), 5u) << s.stage;
    const json after = lasting(json::parse(lines[2]));
    EXPECT_EQ(after, s.before) << s.stage << ": " << json::diff(s.before, after).dump();
    const json events = json::parse(lines[3]);  // kept: the loop runs over a part of it
    for (const auto& e : events["events"]) {
      const std::string kind = e["kind"];
      EXPECT_TRUE(kind != "haptic" && kind != "analytics" && kind != "sequence") << s.stage << ": " << e.dump();
    }
  }
}
