#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenario.h"

using scenario::has;
using scenario::number;

namespace {

// A new player pays for the first exchanger (and waits out the camera's visit to the house
// that its finish brings), steps off toward the nearest tree and back on with the money the
// walks brought (the tree then behind, out of reach of the hit-box), then builds the house
// (its menu opens only once the house stands) and buys the magnet's next level there.
const char* kExchangeAndBuy = R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
call GameController MoneyPlus 300
walk-to Construction/Builder_Obmenik/Pad 30 1
run 12
walk-to "ResourceNodes/TreeSpot (5)" 20 5
run 3
state
walk-to Construction/Builder_Obmenik/Building/Exchanger 20 0.5
frames 2
state
run 3
state
call GameController MoneyPlus 1500
walk-to LaterSites/Builder_House/Pad 30 1
run 12
walk-to World/House/Doormat 30 1
frames 2
press Canvas/HouseMenu/Window/Rows/Upgrade1/Controls/Buy
state
quit
)S";

const char* kRelaunch = R"S(frames 1
run 1.2
state
get Player/Magnet CapsuleCollider radius
get GameController GameController Upgrades
get Canvas/HouseMenu/Window/Rows/Upgrade1 Upgrade_Box_Class Level
store
)S";

// What a stay on the first exchanger turns `money` into: 10 bitcoin per 20 money, then 5
// for a last 10 to 19.
long long bitcoinFor(long long money) { return money / 20 * 10 + (money % 20 >= 10 ? 5 : 0); }

}  // namespace

TEST(ExchangeAndUpgrade, MoneyBecomesBitcoinTwoForOneAndABoughtLevelSurvivesARelaunch) {
  const auto save = scenario::freshSave("exchange-upgrade");
  const auto r = scenario::play(kExchangeAndBuy, save);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 22u);

  const std::string& before = r.lines[8];
  ASSERT_TRUE(has(before, R"("exchange":null)")) << before;
  const long long money = number(before, "Money");
  const long long bitcoin = number(before, "Bitcoin");
  ASSERT_GE(money, 10) << before;

  // The first tick comes on arrival, and the running exchange shows its series.
  const std::string& running = r.lines[11];
  // Its delay has quickened by the ticks since the worker crossed into the trigger.
  EXPECT_TRUE(has(running, R"("exchange":{"kind":1,"koef":1,"tickDelay":0.1)")) << running;

  const std::string& after = r.lines[13];
  EXPECT_EQ(number(after, "Bitcoin"), bitcoin + bitcoinFor(money)) << after;
  EXPECT_EQ(number(after, "Money"), money - 2 * bitcoinFor(money)) << after;
  EXPECT_TRUE(has(after, R"("exchange":null)")) << after;

  EXPECT_TRUE(has(r.lines[19], R"("clicked":true)")) << r.lines[19];
  const std::string& bought = r.lines[20];
  const long long left = bitcoin + bitcoinFor(money) - 15;
  EXPECT_EQ(number(bought, "Bitcoin"), left) << bought;
  EXPECT_TRUE(has(bought, R"({"index":1,"name":"Money Magnet","level":2,"cost":35,"value":1.5,)")) << bought;

  const auto again = scenario::play(kRelaunch, save);
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  ASSERT_EQ(again.lines.size(), 8u);  // the end of the input answers as a quit
  const std::string& state = again.lines[2];
  EXPECT_EQ(number(state, "Bitcoin"), left) << state;
  EXPECT_TRUE(has(state, R"({"index":1,"name":"Money Magnet","level":2,"cost":35,"value":1.5,)")) << state;
  EXPECT_EQ(again.lines[3], R"({"radius":30.5})");
  // The controller's Upgrades hold each row with its fields.
  const auto rows = nlohmann::json::parse(again.lines[4])["Upgrades"];
  ASSERT_TRUE(rows.is_array() && rows.size() > 1) << again.lines[4];
  EXPECT_EQ(rows[1]["object"], "Canvas/HouseMenu/Window/Rows/Upgrade1");
  EXPECT_EQ(rows[1]["type"], "Upgrade_Box_Class");
  EXPECT_EQ(rows[1]["fields"]["Name"], "Money Magnet");
  EXPECT_EQ(rows[1]["fields"]["Level"], 2);
  EXPECT_EQ(rows[1]["fields"]["Cost"], 35);
  EXPECT_EQ(rows[1]["fields"]["Value"], 1.5);
  EXPECT_EQ(again.lines[5], R"({"Level":2})");
  const std::string& keys = again.lines[6];
  EXPECT_TRUE(has(keys, R"("Upgrade_Level_1":{"type":"int","value":2})")) << keys;
  EXPECT_TRUE(has(keys, R"("Upgrade_Cost_1":{"type":"int","value":35})")) << keys;
  EXPECT_TRUE(has(keys, R"("Upgrade_Value_1":{"type":"float","value":1.5})")) << keys;
  EXPECT_TRUE(has(keys, "\"BitcoinInt\":{\"type\":\"int\",\"value\":" + std::to_string(left) + "}")) << keys;
}
