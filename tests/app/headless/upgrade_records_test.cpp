// The hub's upgrade rows read through `get` on the hub, each with its own fields, as
// `state` and `get` on the row itself read them.
#include <gtest/gtest.h>

#include "tests/app/headless/headless_test_support.h"

namespace headless::test {
namespace {

using nlohmann::json;

std::string economyWorld() { return (fs::path(GAME_SOURCE_DIR) / "tests/economy/fixtures/economy_world.json").string(); }

TEST(UpgradeRecords, TheHubsUpgradesListEachRowWithItsFields) {
  ScratchDir dir;
  HeadlessOptions options;
  options.scene = economyWorld();
  options.save = (dir / "save.db").string();
  const SessionOutput out = runSession(options, R"(run 1
call @GameController BitcoinPlus 10
call @GameController UpgradeButtonVoid 0
get @GameController GameController Upgrades
state
get @GameController GameController
get Canvas/HouseMenu/Row0 Upgrade_Box_Class
get @GameController
)");
  ASSERT_EQ(out.exitCode, 0) << out.errors;
  ASSERT_EQ(out.lines.size(), 9u) << out.errors;
  const json rows = parsed(out.lines[3])["Upgrades"];
  const json state = parsed(out.lines[4]);
  const json hub = parsed(out.lines[5]);
  const json row0 = parsed(out.lines[6]);
  const json hubObject = parsed(out.lines[7]);

  ASSERT_EQ(rows.size(), 11u);
  ASSERT_EQ(state["upgrades"].size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const json& row = rows[i];
    // The reference's own keys stay as they were.
    EXPECT_EQ(row["object"], "Canvas/HouseMenu/Row" + std::to_string(i));
    EXPECT_EQ(row["type"], "Upgrade_Box_Class");
    const json& fields = row["fields"];
    const json& listed = state["upgrades"][i];
    EXPECT_EQ(fields["Name"], listed["name"]);
    EXPECT_EQ(fields["Level"], listed["level"]);
    EXPECT_EQ(fields["Cost"], listed["cost"]);
    EXPECT_EQ(fields["Value"], listed["value"]);
    EXPECT_EQ(fields["index"], i);
    EXPECT_TRUE(fields["Cost_Box"].is_array() && fields["Value_Box"].is_array());
    // The row's back reference to the hub stays a reference.
    EXPECT_EQ(fields["GC"], json::parse(R"({"object": "GameController", "type": "GameController"})"));
  }
  // The bought level, with its next cost and value from the row's tables (0, 10, 20, 40 and 0, 1, 2, 3).
  EXPECT_EQ(rows[0]["fields"]["Level"], 2);
  EXPECT_EQ(rows[0]["fields"]["Cost"], 20);
  EXPECT_EQ(rows[0]["fields"]["Value"], 2.0);
  EXPECT_EQ(rows[1]["fields"]["Level"], 1);
  EXPECT_EQ(rows[0]["fields"], row0["fields"]);

  // Listing the hub's fields, or the whole hub object, writes the rows the same way.
  EXPECT_EQ(hub["fields"]["Upgrades"], rows);
  bool found = false;
  for (const json& c : hubObject["components"])
    if (c["type"] == "GameController") {
      found = true;
      EXPECT_EQ(c["fields"]["Upgrades"], rows);
    }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace headless::test
