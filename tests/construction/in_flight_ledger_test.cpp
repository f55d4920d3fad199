/*
 * Follows charged steps that have not landed yet. A charge writes its step to a BuildInFlight or
 * PlitkaInFlight key, and the landing takes it out and lowers the remaining price instead. If the
 * game ends in between, the next start credits what the keys still hold, so wallet and price
 * agree.
 */
#include "tests/construction/pay_world.h"

namespace game::test {
namespace {

using eng::HapticKind;

class InFlightLedgerTest : public PayWorld {};

TEST_F(InFlightLedgerTest, AChargeEntersTheLedgerAndItsLandingTakesItOut) {
  prices = {{"Builder_First", {2000, 0}}};
  wallets = {{"MoneyInt", 10000}};
  start();
  standOn("Builder_First");
  EXPECT_EQ(storedInt("BuildInFlight_Dollar_0"), 100);
  EXPECT_EQ(storedInt("MoneyInt"), 9900);
  leave();
  landAll();
  EXPECT_EQ(storedInt("BuildInFlight_Dollar_0"), 0);
  // The step is 2000 / 20 = 100, and a single one was charged before the worker left.
  EXPECT_EQ(storedInt("BuildOpenCount_Dollar_0"), 1900);
}

TEST_F(InFlightLedgerTest, StepsStillInTheAirWhenTheGameEndsAreCreditedAtTheNextStart) {
  prices = {{"Builder_First", {2000, 0}}, {"Tile_First", {40, 0}}};
  wallets = {{"MoneyInt", 10000}, {"BitcoinInt", 100}};
  start();
  standOn("Builder_First");
  seconds(0.6);
  const int32_t charged = 10000 - gc().MoneyInt;
  ASSERT_FALSE(tokens().empty());
  leave();
  standOnTile("Tile_First");
  seconds(4);  // every Bitcoin step is charged; the last tokens are still in the air
  ASSERT_FALSE(tokens().empty());
  // 100 - 40: the whole price is taken, but the tile waits for its last token.
  ASSERT_EQ(gc().BitcoinInt, 60);
  ASSERT_FALSE(tile("Tile_First").Building);

  start();  // the game ended with tokens in the air
  // Includes the steps that were still in the ledger; none is credited twice.
  EXPECT_EQ(site("Builder_First").BuildCount_Dollar, 2000 - charged);
  EXPECT_EQ(storedInt("BuildInFlight_Dollar_0"), 0);
  EXPECT_EQ(storedInt("PlitkaInFlight_B_0"), 0);
  EXPECT_TRUE(tile("Tile_First").Building) << "the last step finished the tile, silently";
  EXPECT_EQ(gc().plitkaCount(), 1);
  EXPECT_EQ(pulses(HapticKind::Success), 0);
  EXPECT_EQ(gc().MoneyInt, 10000 - charged);
  EXPECT_EQ(gc().BitcoinInt, 60);
}

TEST_F(InFlightLedgerTest, AFirstLaunchWritesNoLedgerKeys) {
  prices = {{"Builder_First", {2000, 0}}};
  start(false);
  // The keys appear with the first charge, not at start-up.
  for (const auto& e : store.entries()) EXPECT_EQ(e.key.find("InFlight"), std::string::npos) << e.key;
}

}  // namespace
}  // namespace game::test
