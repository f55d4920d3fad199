/*
 * Plays a new game up to its first finished building, then launches again on the same save to see
 * that it still stands. Each script command gives one answer line, so the indices into the results
 * follow the order of the commands, and inserting a command shifts every index after it. The state
 * answers are parsed as JSON and compared before, during and after the payment, then with the
 * stored keys and the relaunched state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "scenario.h"

namespace {

using nlohmann::json;

// A new player chops three trees, then stands on the washer's pad until it is built.
const char* kChopAndBuild = R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
walk-to "ResourceNodes/TreeSpot (1)" 20 6
run 6
walk-to "ResourceNodes/TreeSpot (2)" 20 6
run 6
walk-to "ResourceNodes/TreeSpot (3)" 20 6
run 6
state
walk-to Construction/Builder_Stiralka/Pad 30 1
run 1.5
state
run 6.5
state
store
quit
)S";

const char* kRelaunch = R"S(frames 1
run 2.5
state
get Construction/Builder_Stiralka/Building
store
quit
)S";

// Gives the first site of that name, or a null value when there is none; the first lookup is
// asserted not null before its fields are read.
json site(const json& state, const std::string& name) {
  for (const auto& s : state["sites"])
    if (s["name"] == name) return s;
  return json();
}

}  // namespace

TEST(FirstBuilding, ChoppedMoneyBuildsTheWasherAndItStandsAfterARelaunch) {
  const auto save = scenario::freshSave("first-building");
  const auto r = scenario::play(kChopAndBuild, save);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 17u);
  const json before = json::parse(r.lines[9]);
  const int money = before["wallets"]["Money"];
  ASSERT_GE(money, 150) << "three trees pay for the washer";
  const json washer = site(before, "Builder_Stiralka");
  ASSERT_FALSE(washer.is_null()) << r.lines[9];
  EXPECT_EQ(washer["index"], 0);
  EXPECT_EQ(washer["kind"], 0);
  EXPECT_EQ(washer["price"], json({{"Money", 150}, {"Ore", 0}}));
  EXPECT_EQ(washer["finished"], false);

  // Mid-payment: what left the wallet is either in the air or held by the site.
  const json paying = json::parse(r.lines[12]);
  const json part = site(paying, "Builder_Stiralka");
  const int inAir = paying["inflight"]["Money"];
  EXPECT_GT(inAir, 0) << r.lines[12];
  // Money is conserved: with 180 at the start, 100 in the wallet, 20 in the air and 90 still to
  // pay, 100 + 20 + (150 - 90) is 180 again. A remainder below zero is clamped, so the site never
  // counts as holding more than its price.
  EXPECT_EQ(paying["wallets"]["Money"].get<int>() + inAir + 150 - std::max(0, part["remaining"]["Money"].get<int>()),
            money);
  EXPECT_LT(part["check"]["Money"].get<int>(), part["remaining"]["Money"].get<int>());

  const json after = json::parse(r.lines[14]);
  const json built = site(after, "Builder_Stiralka");
  EXPECT_EQ(built["finished"], true) << r.lines[14];
  // The remainder may end below zero, yet the wallet must have lost exactly 150.
  EXPECT_LE(built["remaining"]["Money"].get<int>(), 0);
  EXPECT_EQ(after["inflight"], json({{"Money", 0}, {"Ore", 0}, {"Bitcoin", 0}, {"Efir", 0}}));
  EXPECT_EQ(after["wallets"]["Money"], money - 150);
  const json keys = json::parse(r.lines[15])["keys"];
  EXPECT_EQ(keys["Prefs_Build_Unlock_0"]["value"], 1);
  EXPECT_LE(keys["BuildOpenCount_Dollar_0"]["value"].get<int>(), 0);
  EXPECT_EQ(keys["BuildInFlight_Dollar_0"]["value"], 0);
  EXPECT_EQ(keys["MoneyInt"]["value"], money - 150);

  const auto again = scenario::play(kRelaunch, save);
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  const json restored = json::parse(again.lines[2]);
  EXPECT_EQ(site(restored, "Builder_Stiralka")["finished"], true) << again.lines[2];
  // A site that was not paid for stays unfinished, so the restore does not simply mark them all.
  EXPECT_EQ(site(restored, "Builder_BitcoinMachine")["finished"], false);
  EXPECT_EQ(restored["wallets"]["Money"], money - 150);
  EXPECT_EQ(restored["tilesOpen"], 0);
  EXPECT_EQ(json::parse(again.lines[3])["activeInHierarchy"], true) << "the washer stands";
  EXPECT_EQ(json::parse(again.lines[4])["keys"]["Prefs_Build_Unlock_0"]["value"], 1);
}
