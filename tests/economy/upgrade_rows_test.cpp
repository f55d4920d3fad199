/*
 * Follows the eleven upgrade rows from start-up through buying, and checks that level, cost,
 * value, labels, store and the game values they feed stay in step. Wallets and saved levels are
 * stored before build(), and the first frame lets the rows read them and apply their values. A row
 * is then raised by UpgradeVoid directly, by UpgradeButtonVoid or its button, which take the cost
 * from a wallet, or by winByVideo, which takes nothing. Tests that look at whether a button is
 * interactable open the house menu first.
 */
#include <gtest/gtest.h>

#include "core/save_keys.h"
#include "economy/upgrade_menu.h"
#include "economy_world.h"
#include "platform/physics/collider.h"
#include "player/player_magnite.h"
#include "player/player_trigger.h"

using test::EconomyWorld;

namespace {

std::string key(std::string_view prefix, int row) { return game::keys::indexed(prefix, row); }

}  // namespace

TEST(UpgradeRows, AFreshGameShowsEveryRowAtLevelOneWithItsTablesAndAppliesTheValues) {
  EconomyWorld w;
  w.build();
  w.frames(1);
  for (int i = 0; i < 11; ++i) {
    auto& row = w.row(i);
    EXPECT_EQ(row.index, i);
    EXPECT_EQ(row.NameP, row.Name);
    EXPECT_EQ(row.Level, 1) << row.Name;
    EXPECT_EQ(row.LevelText->text, "Level 1") << row.Name;
    // The tables are indexed by level, so entry 1 belongs to level 1 and entry 0 is never the cost
    // of a fresh row.
    EXPECT_EQ(row.Cost, row.Cost_Box[1]) << row.Name;
    EXPECT_EQ(row.Value, row.Value_Box[1]) << row.Name;
  }
  // The text sets the current level's value against the next one's; from 1000 up, as in row 3,
  // both are written in thousands.
  EXPECT_EQ(w.row(0).DescriptionText->text, "Increase from\n1 to <color=#00ff00ff>2</color>");
  EXPECT_EQ(w.row(3).DescriptionText->text, "Increase from\n1.0K to <color=#00ff00ff>2.0K</color>");
  // Nothing is saved at start.
  EXPECT_FALSE(w.store.hasKey(key(game::keys::UpgradeLevel, 0)));

  // Derived tables: the farms' rows cost twice the washer's, the collector's the same; the
  // values are the washer's; the pickaxe copies the axe. Their own scene tables go unread.
  const std::vector<int32_t> washerSpeedCosts{0, 5, 10, 20}, doubled{0, 10, 20, 40};
  EXPECT_EQ(w.row(2).Cost_Box, washerSpeedCosts);
  EXPECT_EQ(w.row(4).Cost_Box, doubled);
  EXPECT_EQ(w.row(8).Cost_Box, doubled);
  EXPECT_EQ(w.row(6).Cost_Box, washerSpeedCosts);
  EXPECT_EQ(w.row(4).Value_Box, w.row(2).Value_Box);
  // Twice the washer stock costs of 8 and 16, which row 7 takes over undoubled.
  EXPECT_EQ(w.row(5).Cost_Box, (std::vector<int32_t>{0, 16, 32}));
  EXPECT_EQ(w.row(7).Cost_Box, w.row(3).Cost_Box);
  EXPECT_EQ(w.row(9).Value_Box, w.row(3).Value_Box);
  EXPECT_EQ(w.row(10).Cost_Box, w.row(0).Cost_Box);
  EXPECT_EQ(w.row(4).Cost, 2 * w.row(2).Cost);

  // The values reached their targets.
  auto& trigger = w.component<game::PlayerTrigger>("Player/Model");
  EXPECT_EQ(trigger.Axe_Lvl, 1);
  EXPECT_EQ(trigger.Pick_Lvl, 1);
  EXPECT_EQ(w.gc->AxeForse, 1);
  EXPECT_EQ(w.gc->PickForse, 1);
  // The magnet's radius is a base of 29 plus the value of row 1, which is 2 at level 1.
  EXPECT_EQ(w.component<eng::CapsuleCollider>("Player/Magnet").radius(), 29 + 2);
  EXPECT_EQ(w.gc->BitcoinSpeed, 1);
  EXPECT_EQ(w.farm().Stock, 1000);
  EXPECT_EQ(w.gc->EfirSC->Speed, 1);
  EXPECT_EQ(w.gc->OrePassiveSpeed, 1);
}

// Past the table each level adds its last step. The axe's costs end 20, 40, so levels 4 and 5 cost
// 60 and 80; its values end 2, 3 and go on to 4 and 5.
TEST(UpgradeRows, TheLastTableLevelExtrapolatesAndGoesOnGrowing) {
  EconomyWorld w;
  w.store.setInt(key(game::keys::UpgradeLevel, 0), 3);  // the axe's tables end at level 3
  w.build();
  w.frames(1);
  auto& axe = w.row(0);
  EXPECT_EQ(axe.Cost, 40);
  EXPECT_EQ(axe.Value, 3);
  EXPECT_EQ(axe.DescriptionText->text, "Increase from\n3 to <color=#00ff00ff>4</color>");
  // No wallet is filled in this test: UpgradeVoid raises the row without asking for payment.
  axe.UpgradeVoid();
  EXPECT_EQ(axe.Level, 4);
  EXPECT_EQ(axe.Cost, 60);
  EXPECT_EQ(axe.Value, 4);
  axe.UpgradeVoid();
  EXPECT_EQ(axe.Cost, 80);
  EXPECT_EQ(axe.Value, 5);
  EXPECT_EQ(axe.LevelText->text, "Level 5");
  // Unlike at start-up, a raise saves level, cost and value, all three for the new level.
  EXPECT_EQ(w.store.getInt(key(game::keys::UpgradeLevel, 0)), 5);
  EXPECT_EQ(w.store.getInt(key(game::keys::UpgradeCost, 0)), 80);
  EXPECT_EQ(w.store.getFloat(key(game::keys::UpgradeValue, 0)), 5);
  EXPECT_EQ(w.gc->AxeForse, 5);
}

// A stored cost or value is used as it is, and the tables only fill in what is not stored, as in
// the test above where just the level was saved.
TEST(UpgradeRows, SavedCostAndValueWinOverTheTables) {
  EconomyWorld w;
  w.store.setInt(key(game::keys::UpgradeLevel, 1), 9);
  w.store.setInt(key(game::keys::UpgradeCost, 1), 777);
  w.store.setFloat(key(game::keys::UpgradeValue, 1), 12.5f);
  w.build();
  w.frames(1);
  EXPECT_EQ(w.row(1).Cost, 777);
  EXPECT_EQ(w.row(1).CostText->text, "777");
  EXPECT_EQ(w.row(1).Value, 12.5f);
  EXPECT_EQ(w.component<eng::CapsuleCollider>("Player/Magnet").radius(), 29 + 12.5f);
  // The next value still comes from the table's last step, here 2, added to the saved 12.5.
  EXPECT_EQ(w.row(1).DescriptionText->text, "Increase from\n12.5 to <color=#00ff00ff>14.5</color>");
}

TEST(UpgradeRows, CostLabelsKeepTheScenesFontSizeUpTo1000) {
  EconomyWorld w;
  w.build();
  w.frames(1);
  auto& row = w.row(0);
  struct Case {
    int32_t cost;
    const char* text;
    float size;
  } cases[] = {{1000, "1.0K", 60}, {1001, "1.0K", 51}, {10'001, "10.0K", 49}, {100'001, "100.0K", 40},
               {999'999, "1000.0K", 40}, {1'000'000, "1.0M", 40}};
  for (const Case& c : cases) {
    w.store.setInt(key(game::keys::UpgradeCost, 0), c.cost);
    // The previous case may have shrunk the font, and costs up to 1000 leave the size alone, so
    // each case starts again from 60.
    row.CostText->fontSize = 60;
    // StartVoid reads the cost back from the store, which is why the case is written there and not
    // into the row.
    row.StartVoid(0);
    EXPECT_EQ(row.CostText->text, c.text) << c.cost;
    EXPECT_EQ(row.CostText->fontSize, c.size) << c.cost;
  }
}

TEST(UpgradeRows, BuyingWithExactlyTheCostLeavesZeroAndDisablesThatWalletsRows) {
  EconomyWorld w;
  w.store.setInt(game::keys::BitcoinInt, 10);
  w.store.setInt(game::keys::EfirInt, 100);
  w.build();
  w.frames(1);
  w.gc->MenuOpen(w.at("Canvas/HouseMenu").ref());
  // A cost of 10 against a wallet of 10: an exact match is enough.
  EXPECT_TRUE(w.row(0).UpgradeButton->interactable);
  EXPECT_FALSE(w.row(1).UpgradeButton->interactable);  // 15 > 10

  w.gc->UpgradeButtonVoid(0);
  EXPECT_EQ(w.gc->BitcoinInt, 0);
  EXPECT_EQ(w.store.getInt(game::keys::BitcoinInt), 0);
  EXPECT_EQ(w.gc->BitcoinText->text, "0");
  EXPECT_EQ(w.row(0).Level, 2);
  EXPECT_EQ(w.row(0).Cost, 20);
  EXPECT_EQ(w.gc->AxeForse, 2);
  // Rows marked ZaEfir are measured against the untouched 100 in EfirInt. The others need Bitcoin,
  // which is now 0, so they must all be off.
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(w.row(i).UpgradeButton->interactable, w.row(i).ZaEfir && 100 >= w.row(i).Cost) << i;
  // Paid directly: the counter does not bump.
  EXPECT_FALSE(w.gc->routineRunning("BitcoinIE"));
}

TEST(UpgradeRows, ABuyTheWalletDoesNotCoverChangesNothingAndSaysWhy) {
  EconomyWorld w;
  w.store.setInt(game::keys::BitcoinInt, 9);
  w.build();
  w.frames(1);
  w.gc->UpgradeButtonVoid(0);   // costs 10
  // Valid rows are 0 to 10. An index on either side is refused and logged, with wallet and rows
  // unchanged.
  w.gc->UpgradeButtonVoid(11);  // no such row
  w.gc->UpgradeButtonVoid(-1);
  EXPECT_EQ(w.gc->BitcoinInt, 9);
  EXPECT_EQ(w.row(0).Level, 1);
  EXPECT_FALSE(w.store.hasKey(key(game::keys::UpgradeLevel, 0)));
  EXPECT_TRUE(w.logged.contains("\"Player Axe Force\" not bought: it costs 10 Bitcoin and the wallet holds 9"));
  EXPECT_TRUE(w.logged.contains("no upgrade row 11"));
}

TEST(UpgradeRows, TheBuyButtonBuysThroughTheMenu) {
  EconomyWorld w;
  w.store.setInt(game::keys::BitcoinInt, 25);
  w.build();
  w.frames(1);
  w.gc->MenuOpen(w.at("Canvas/HouseMenu").ref());
  // The click must reach the same purchase as UpgradeButtonVoid: 25 less the cost of 10 leaves 15.
  w.row(0).UpgradeButton->click();
  EXPECT_EQ(w.row(0).Level, 2);
  EXPECT_EQ(w.gc->BitcoinInt, 15);
}

TEST(UpgradeRows, AWonVideoRaisesTheRowForNothingEvenWithItsButtonDisabled) {
  EconomyWorld w;
  w.build();
  w.frames(1);
  w.gc->MenuOpen(w.at("Canvas/HouseMenu").ref());
  // Confirms the starting point: the wallet is empty, so the row could not be bought at its cost
  // of 10.
  ASSERT_FALSE(w.row(4).UpgradeButton->interactable);
  game::upgrade::winByVideo(*w.gc, 4);
  EXPECT_EQ(w.row(4).Level, 2);
  EXPECT_EQ(w.row(4).Cost, 20);
  EXPECT_EQ(w.gc->BitcoinInt, 0);
  EXPECT_EQ(w.store.getInt(game::keys::indexed(game::keys::UpgradeLevel, 4)), 2);
  // The raise must also reach the game controller, as a paid one does: level 2 of the speed table
  // is 1.5.
  EXPECT_EQ(w.gc->BitcoinSpeed, 1.5f);
  game::upgrade::winByVideo(*w.gc, 11);
  EXPECT_TRUE(w.logged.contains("upgrade row 11"));
}

TEST(UpgradeRows, StartUpLaysTheMenuOutOnTheFirstRowsButton) {
  EconomyWorld w;
  w.build();
  w.frames(1);
  eng::GameObject& button = w.row(0).UpgradeButton->object();
  eng::GameObject& panel = *button.parent();
  EXPECT_EQ(panel.localPosition(), eng::Vec3(0, 27, 0));
  EXPECT_EQ(panel.localScale(), eng::Vec3(1.2f));
  EXPECT_EQ(button.localPosition().y, -315);
  EXPECT_EQ(button.localPosition().x, 250);
  // Child 5 gets the same height as the button but its own x of 130, and keeps to the button's
  // depth.
  EXPECT_EQ(panel.child(5)->localPosition(), eng::Vec3(130, -315, button.localPosition().z));
}
