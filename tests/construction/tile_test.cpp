/*
 * Covers a tile from its price sign to its opening. Prices go in before the first frame because
 * start-up picks the tile's Type and label layout from them: 0 for Bitcoin alone, 1 for Efir
 * alone, 2 for both. Payment is tested either through the worker standing on the pay zone while
 * tokens fly, or by crediting the tile directly with BuildGC_B.
 */
#include "tests/construction/pay_world.h"

namespace game::test {
namespace {

using eng::HapticKind;

class TileTest : public PayWorld {
 protected:
  // The sign's own label (child 0 of the panel) and, on a two-currency tile, its copy.
  eng::GameObject& panel(const char* name) { return *tile(name).object().child(2)->child(0)->child(0); }
  // The icon is child 0 of the label, so each label, own or copied, has its own colour to check.
  eng::Color iconColour(eng::TextLabel3D& label) {
    return label.object().child(0)->getComponent<eng::MeshRenderer>()->color;
  }
};

// With Bitcoin 5 and Efir 8, Efir takes the sign's own label at z 3 and Bitcoin the copy at z -3.
// PlitkaPriceText, the single-currency label, stays null here.
TEST_F(TileTest, ATwoCurrencySignShowsTheHigherPriceInFrontAndItsCopyBehind) {
  prices = {{"Tile_First", {5, 8}}};
  start();
  PlitkaController& t = tile("Tile_First");
  ASSERT_EQ(t.Type, 2);
  eng::TextLabel3D& own = *panel("Tile_First").child(0)->getComponent<eng::TextLabel3D>();
  EXPECT_EQ(t.PlitkaPriceText_Efir.get(), &own);
  EXPECT_EQ(own.text, "8");
  EXPECT_EQ(own.object().localPosition().z, 3.0f);
  EXPECT_EQ(iconColour(own), t.EfirImage);
  eng::TextLabel3D& copy = *t.PlitkaPriceText_Bitcoin;
  EXPECT_NE(&copy, &own);
  EXPECT_EQ(copy.object().parent(), &panel("Tile_First"));
  EXPECT_EQ(copy.text, "5");
  EXPECT_EQ(copy.object().localPosition().z, -3.0f);
  EXPECT_EQ(iconColour(copy), t.BitcoinImage);
  EXPECT_FALSE(t.PlitkaPriceText);

  // Paying one currency in full hides its label and centres the other at z 0, but the tile stays
  // closed while the 8 Efir are owed.
  t.BuildGC_B(5);  // the Bitcoin is paid off
  EXPECT_FALSE(copy.object().activeSelf());
  EXPECT_TRUE(own.object().activeSelf());
  EXPECT_EQ(own.object().localPosition().z, 0.0f);
  EXPECT_FALSE(t.Building);
}

// On a tie Bitcoin wins the own label, so the choice of front label must not depend on Efir being
// merely equal.
TEST_F(TileTest, EqualPricesPutBitcoinOnTheSignsOwnLabel) {
  prices = {{"Tile_First", {4, 4}}};
  start();
  eng::TextLabel3D& own = *panel("Tile_First").child(0)->getComponent<eng::TextLabel3D>();
  EXPECT_EQ(tile("Tile_First").PlitkaPriceText_Bitcoin.get(), &own);
}

TEST_F(TileTest, SingleCurrencyLabelsArePlainDigitsWithTheirLayout) {
  prices = {{"Tile_First", {100, 0}}, {"Tile_Second", {0, 12345}}};
  start();
  PlitkaController& bitcoin = tile("Tile_First");
  EXPECT_EQ(bitcoin.Type, 0);
  EXPECT_EQ(bitcoin.PlitkaPriceText->text, "100");
  EXPECT_EQ(bitcoin.PlitkaPriceText->object().localPosition(), eng::Vec3(-2.15f, 0, 0));
  EXPECT_FLOAT_EQ(bitcoin.PlitkaPriceText->object().child(0)->localPosition().x, 8.0f);
  PlitkaController& efir = tile("Tile_Second");
  EXPECT_EQ(efir.Type, 1);
  // Tiles don't shorten amounts as the wallets do: 12345 is written out in full.
  EXPECT_EQ(efir.PlitkaPriceText->text, "12345");
  EXPECT_EQ(efir.PlitkaPriceText_Efir, efir.PlitkaPriceText);
}

TEST_F(TileTest, PayingOpensTheTileOnceAndALateTokenOnlyLowersTheCount) {
  prices = {{"Tile_First", {3, 0}}};
  wallets = {{"BitcoinInt", 10}};
  start();
  PlitkaController& t = tile("Tile_First");
  // The unlock list is read when the tile opens, so setting it after the start is early enough
  // here.
  t.PlitkaUnlock = {&tile("Tile_Second")};
  standOnTile("Tile_First");
  seconds(1.5);
  landAll();
  EXPECT_TRUE(t.Building);
  // The price of 3 is all that leaves the wallet, 10 to 7, although the worker goes on standing
  // there.
  EXPECT_EQ(gc().BitcoinInt, 7);
  EXPECT_EQ(gc().plitkaCount(), 1);
  EXPECT_EQ(pulses(HapticKind::Success), 1);
  EXPECT_FALSE(t.object().child(0)->activeSelf());
  EXPECT_TRUE(t.object().child(1)->activeSelf());
  EXPECT_FALSE(t.object().child(3)->activeSelf());
  EXPECT_TRUE(tile("Tile_Second").Unlock);
  EXPECT_EQ(storedInt("Prefs_Plitka_Unlock_0"), 1);

  // A token of 2 landing after the opening takes the count from 0 to -2 and stores it at once. The
  // tile count and the success pulses, still counted from the start, stay at 1, so the opening
  // does not run twice.
  t.BuildGC_B(2);
  EXPECT_EQ(t.PlitkaOpenCount_Bitcoin, -2);
  EXPECT_EQ(storedInt("PlitkaOpenCount_B_0"), -2);
  EXPECT_EQ(gc().plitkaCount(), 1);
  EXPECT_EQ(pulses(HapticKind::Success), 1);
}

TEST_F(TileTest, ARestoredOpenTileCountsWithoutAPulseAndUnlocksItsList) {
  prices = {{"Tile_First", {3, 0}}};
  store.setInt("Prefs_Plitka_Unlock_0", 1);
  // A restored tile opens during start-up, so its list has to be in place before the first frame;
  // setting it after start() would be too late.
  beforeStart = [&] { tile("Tile_First").PlitkaUnlock = {&tile("Tile_Second")}; };
  start();
  EXPECT_TRUE(tile("Tile_First").Building);
  EXPECT_EQ(gc().plitkaCount(), 1);
  EXPECT_TRUE(tile("Tile_Second").Unlock);
  EXPECT_EQ(pulses(HapticKind::Success), 0);
}

TEST_F(TileTest, ATileWithBothPricesZeroTakesEfirAndNeverOpens) {
  wallets = {{"BitcoinInt", 10}, {"EfirInt", 10}};
  start();
  PlitkaController& t = tile("Tile_First");
  // With nothing owed in either currency the Type falls to 1, the Efir case. Two seconds on the
  // pay zone then throw no token and leave the wallet at 10.
  EXPECT_EQ(t.Type, 1);
  standOnTile("Tile_First");
  seconds(2);
  EXPECT_TRUE(tokens().empty());
  EXPECT_FALSE(t.Building);
  EXPECT_EQ(gc().EfirInt, 10);
}

TEST_F(TileTest, AnUnlockedTileShowsItsSignAndPayZoneOnce) {
  start();
  PlitkaController& t = tile("Tile_Second");
  EXPECT_FALSE(t.object().child(2)->activeSelf());
  t.UnlockVoid();
  EXPECT_TRUE(t.object().child(2)->activeSelf());
  EXPECT_TRUE(t.object().child(3)->activeSelf());
  EXPECT_TRUE(t.Unlock);
}

}  // namespace
}  // namespace game::test
