/*
 * Plays a worker paying for build sites, from the step on to the zone to the finished building. A
 * test fills prices and wallets, then start() builds the world from them; standOn() begins a stay
 * whose routine takes a step from the wallet and sends off a token. Two counts follow the debt:
 * BuildCount_Dollar_Proverka drops at the charge, BuildCount_Dollar when the token lands, so a
 * payment shows in the latter only after its landing. A second start() in one test uses the same
 * store, as a relaunch would.
 */
#include "tests/construction/pay_world.h"

namespace game::test {
namespace {

using eng::HapticKind;

class BuildSiteTest : public PayWorld {
 protected:
  size_t payingRoutines(BuilderSC& s, const char* name) { return scene->routines().running(&s, name); }
};

// One entry into the zone on a fresh world: the state before it and what the first tick leaves
// behind.
struct EntryCase {
  const char* what;
  int32_t price;
  int32_t stepBefore;  // CostZaRaz_D as an earlier stay left it
  int32_t wallet;
  int32_t stepAfterEntry;
  // After any refund, so it can drop by less than the token's cost.
  int32_t walletAfterFirstTick;
  int32_t firstTokenCost;
};

TEST_F(BuildSiteTest, EnteringSetsTheStepFromTheRemainingPriceAndChargesAtOnce) {
  // The division is whole: 39 / 20 = 1, while 10 / 20 = 0 leaves the old step alone. In the third
  // case 100 - 50 + 40 = 90, yet the token still carries 50. In the fourth the step becomes 1000 /
  // 20 = 50, more than the 30 in the wallet, so a single unit goes.
  const EntryCase cases[] = {
      {"39 left: a step of 39 / 20", 39, 1, 1000, 1, 999, 1},
      {"10 left keeps the start step", 10, 1, 1000, 1, 999, 1},
      {"10 left keeps a step of 50: 50 taken, 40 given back", 10, 50, 100, 50, 90, 50},
      {"a wallet below the step pays one unit", 1000, 1, 30, 50, 29, 1},
      {"an empty wallet pays nothing", 1000, 1, 0, 50, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scene.reset();
    store = {};
    prices = {{"Builder_First", {c.price, 0}}};
    wallets = {{"MoneyInt", c.wallet}};
    start();
    // Set after start() and before the entry, which reads it.
    gc().CostZaRaz_D = c.stepBefore;
    standOn("Builder_First");
    EXPECT_EQ(gc().CostZaRaz_D, c.stepAfterEntry);
    EXPECT_EQ(gc().MoneyInt, c.walletAfterFirstTick);
    auto flying = tokens();
    ASSERT_EQ(flying.size(), c.firstTokenCost ? 1u : 0u);
    if (!flying.empty()) {
      EXPECT_EQ(flying[0]->Cost, c.firstTokenCost);
    }
  }
}

TEST_F(BuildSiteTest, AStepBeyondWhatIsLeftIsRefundedAndItsTokenFinishesTheSiteBelowZero) {
  prices = {{"Builder_First", {10, 0}}};
  wallets = {{"MoneyInt", 100}};
  start();
  gc().CostZaRaz_D = 50;
  standOn("Builder_First");
  BuilderSC& s = site("Builder_First");
  // 10 - 50 = -40 at the charge; the stored count follows only when the token of 50 lands.
  EXPECT_EQ(s.BuildCount_Dollar_Proverka, -40);
  seconds(1);
  EXPECT_EQ(tokens().size(), 1u) << "a check count below 1 charges nothing more";
  landAll();
  EXPECT_EQ(s.BuildCount_Dollar, -40);
  EXPECT_EQ(storedInt("BuildOpenCount_Dollar_0"), -40);
  EXPECT_TRUE(s.FinishBool);
  EXPECT_EQ(storedInt("Prefs_Build_Unlock_0"), 1);
  // 100 - 50 + 40 refunded = 90: the player pays 10 although both counts end at -40.
  EXPECT_EQ(gc().MoneyInt, 90);
}

TEST_F(BuildSiteTest, APriceIsChargedInTwentyTicksInAboutThreeSeconds) {
  prices = {{"Builder_First", {2000, 0}}};
  wallets = {{"MoneyInt", 10000}};
  start();
  const double entered = now();
  standOn("Builder_First");
  BuilderSC& s = site("Builder_First");
  // The entry inside standOn() has already taken the first step.
  int charges = 1;
  double lastCharge = now();
  int32_t wallet = gc().MoneyInt;
  // Longer than the charging lasts, so a 21st charge would be counted too.
  while (now() - entered < 5) {
    frames(1);
    if (gc().MoneyInt != wallet) {
      // 2000 / 20; two steps in one frame would show here as 200.
      EXPECT_EQ(wallet - gc().MoneyInt, 100);
      wallet = gc().MoneyInt;
      ++charges;
      lastCharge = now();
    }
  }
  EXPECT_EQ(charges, 20);
  EXPECT_EQ(s.BuildCount_Dollar_Proverka, 0);
  EXPECT_NEAR(lastCharge - entered, 3.1, 0.15);
  landAll();
  EXPECT_TRUE(s.FinishBool);
}

TEST_F(BuildSiteTest, LeavingTheZoneWhileTokensFlyStillCreditsThem) {
  prices = {{"Builder_First", {2000, 0}}};
  wallets = {{"MoneyInt", 10000}};
  start();
  standOn("Builder_First");
  seconds(0.6);
  leave();
  const int32_t charged = 10000 - gc().MoneyInt;
  // More than one step of 100, so the stay was really ticking when it was left.
  ASSERT_GT(charged, 100);
  ASSERT_FALSE(tokens().empty());
  seconds(1);
  EXPECT_EQ(10000 - gc().MoneyInt, charged) << "no charge after leaving";
  landAll();
  EXPECT_EQ(site("Builder_First").BuildCount_Dollar, 2000 - charged);
  EXPECT_EQ(storedInt("BuildOpenCount_Dollar_0"), 2000 - charged);
}

TEST_F(BuildSiteTest, ABothCurrencySiteFinishesOnlyWhenBothArePaidAndEachLabelHidesOnItsOwn) {
  prices = {{"Builder_First", {40, 60}}};
  wallets = {{"MoneyInt", 1000}, {"OreInt", 0}};
  start();
  BuilderSC& s = site("Builder_First");
  ASSERT_EQ(s.BuildType, 2);
  eng::GameObject& money = s.BuildPriceText_Dollar->object();
  eng::GameObject& ore = s.BuildPriceText_Ore->object();
  ore.setLocalPosition(eng::Vec3(1, 2, 1.5f));  // a depth of its own, kept by the layout
  standOn("Builder_First");
  seconds(4);
  landAll();
  // 40 / 20 = 2 a tick, so Money is paid off within the stay; with no Ore in the wallet the site
  // stays open.
  EXPECT_EQ(s.BuildCount_Dollar, 0);
  EXPECT_FALSE(s.FinishBool);
  EXPECT_FALSE(money.activeSelf());
  EXPECT_TRUE(ore.activeSelf());
  // The 1.5 set before the stay has become 0, though no Ore was paid.
  EXPECT_EQ(ore.localPosition().z, 0.0f);
  EXPECT_EQ(s.BuildPriceText_Ore->text, "60");

  // The Ore gained is charged in a new stay: 1000 - 60 = 940, and Money is not touched again.
  gc().OrePlus(1000);
  leave();
  standOn("Builder_First");
  seconds(4);
  landAll();
  EXPECT_TRUE(s.FinishBool);
  EXPECT_FALSE(ore.activeSelf());
  EXPECT_EQ(gc().MoneyInt, 960);
  EXPECT_EQ(gc().OreInt, 940);
}

TEST_F(BuildSiteTest, PriceLabelsUseThousandsWithoutMillionsAndTheLayoutOfTheirLength) {
  prices = {{"Builder_First", {1000, 0}}, {"Builder_Second", {0, 7}}, {"Builder_Most_1", {2500000, 0}}};
  start();
  BuilderSC& first = site("Builder_First");
  eng::TextLabel3D& label = *first.BuildPriceText_Dollar;
  EXPECT_EQ(label.text, "1.0K");
  EXPECT_FLOAT_EQ(label.object().localPosition().x, -2.06f);
  EXPECT_FLOAT_EQ(label.object().localScale().x, 0.75f);
  EXPECT_FLOAT_EQ(label.object().child(0)->localPosition().x, 8.71f);
  // 99,999 left: six characters keep the layout the label had.
  first.BuildGC_D(1000 - 99999);
  // Paying 1000 - 99999 = -98,999 raises what is left from 1000 to 99,999, which rounds to 100.0
  // thousand.
  EXPECT_EQ(label.text, "100.0K");
  EXPECT_FLOAT_EQ(label.object().localPosition().x, -2.06f);
  EXPECT_FLOAT_EQ(label.object().localScale().x, 0.75f);

  EXPECT_EQ(site("Builder_Most_1").BuildPriceText_Dollar->text, "2500.0K");
  // An Ore-only site shows its Ore on the first label, at depth 0, with the one-character row.
  BuilderSC& oreOnly = site("Builder_Second");
  EXPECT_EQ(oreOnly.BuildType, 1);
  EXPECT_EQ(oreOnly.BuildPriceText_Dollar->text, "7");
  EXPECT_EQ(oreOnly.BuildPriceText_Dollar->object().localPosition(), eng::Vec3(-2.8f, 0, 0));
  EXPECT_FALSE(oreOnly.BuildPriceText_Ore);
}

TEST_F(BuildSiteTest, ASiteWithBothPricesZeroShowsZeroAndIsNeverChargedNorFinished) {
  wallets = {{"MoneyInt", 100}, {"OreInt", 100}};
  start();
  BuilderSC& s = site("Builder_First");
  EXPECT_EQ(s.BuildType, 0);
  EXPECT_EQ(s.BuildPriceText_Dollar->text, "0");
  standOn("Builder_First");
  seconds(3);
  EXPECT_EQ(gc().MoneyInt, 100);
  EXPECT_TRUE(tokens().empty());
  // No charge means no token, and so no landing that could finish the site, although nothing is
  // left to pay.
  EXPECT_FALSE(s.FinishBool);
}

TEST_F(BuildSiteTest, OnlyTheWorkersOwnBodyStartsAStayAndOnlyOnce) {
  prices = {{"Builder_First", {2000, 0}}};
  wallets = {{"MoneyInt", 10000}};
  start();
  BuilderSC& s = site("Builder_First");
  // The magnet (a trigger tagged "Player", radius 6) reaches the zone; the body does not.
  placeWorker(s.object().position() + eng::Vec3(0, 1, -12));
  EXPECT_EQ(payingRoutines(s, "BuildIE_D"), 0u);
  standOn("Builder_First");
  EXPECT_EQ(payingRoutines(s, "BuildIE_D"), 1u);
  s.StartBuild();  // a second start within the stay replaces the routine
  EXPECT_EQ(payingRoutines(s, "BuildIE_D"), 1u);
  leave();
  EXPECT_EQ(payingRoutines(s, "BuildIE_D"), 0u);
}

TEST_F(BuildSiteTest, FinishingInPlayPulsesOnceAndUnlocksItsListsThenGoesInert) {
  prices = {{"Builder_First", {20, 0}}, {"Tile_Second", {3, 0}}, {"Builder_Most_1", {10, 0}}};
  wallets = {{"MoneyInt", 100}};
  start();
  BuilderSC& s = site("Builder_First");
  // Assigned after start() because the objects they point to exist only then, and before the
  // payment whose finish unlocks them.
  s.PlitkaUnlock = {&tile("Tile_Second")};
  s.BuildingUnlock = {&site("Builder_Most_1")};
  EXPECT_FALSE(site("Builder_Most_1").BC->enabled()) << "a bridge site starts locked";
  standOn("Builder_First");
  seconds(4);
  landAll();
  EXPECT_TRUE(s.FinishBool);
  EXPECT_EQ(pulses(HapticKind::Success), 1);
  // 20 / 20 gives a step of 1, hence 20 charges and at least as many pulses.
  EXPECT_GE(pulses(HapticKind::Selection), 20);
  EXPECT_TRUE(tile("Tile_Second").Unlock);
  EXPECT_TRUE(tile("Tile_Second").object().child(2)->activeSelf());
  EXPECT_TRUE(site("Builder_Most_1").BC->enabled());
  EXPECT_TRUE(s.Building_Object->activeSelf());
  EXPECT_FALSE(s.MeshPloshadka_Object->activeSelf());
  eng::GameObject& o = s.object();
  // Copied while the component lives: s dangles after the wait below, so only o and index are used
  // from here.
  const int32_t index = s.index;
  seconds(1.1);
  EXPECT_EQ(o.getComponent<BuilderSC>(), nullptr) << "the site removes itself a second later";
  const FinishedSite* kept = gc().finishedSite(index);
  ASSERT_NE(kept, nullptr) << "the hub keeps what the site was";
  EXPECT_EQ(kept->object.get(), &o);
  EXPECT_LE(kept->remainingDollar, 0);
  EXPECT_EQ(o.getComponent<eng::BoxCollider>(), nullptr);
  EXPECT_EQ(o.child(1)->getComponent<eng::Animator>(), nullptr);
}

TEST_F(BuildSiteTest, AHalfPaidSiteKeepsItsRemainingPriceAndAFinishedOneRestoresSilently) {
  prices = {{"Builder_First", {2000, 0}}, {"Builder_Second", {20, 0}}};
  wallets = {{"MoneyInt", 10000}};
  start();
  standOn("Builder_First");
  seconds(0.8);
  leave();
  landAll();
  const int32_t left = site("Builder_First").BuildCount_Dollar;
  ASSERT_LT(left, 2000);
  standOn("Builder_Second");
  seconds(4);
  leave();
  landAll();
  ASSERT_TRUE(site("Builder_Second").FinishBool);

  start();
  EXPECT_EQ(site("Builder_First").BuildCount_Dollar, left);
  // Equal counts: no step is in the air after this start, so the check count begins from the
  // stored remainder.
  EXPECT_EQ(site("Builder_First").BuildCount_Dollar_Proverka, left);
  eng::GameObject& finished = *scene->find("Builder_Second");
  EXPECT_TRUE(finished.child(1)->activeSelf());
  EXPECT_FALSE(finished.child(0)->activeSelf());
  EXPECT_EQ(finished.getComponent<BuilderSC>(), nullptr) << "restored finished, then gone after a second";
  ASSERT_EQ(gc().FinishedSites.size(), 1u);
  EXPECT_EQ(pulses(HapticKind::Success), 0) << "restoring is silent";
}

TEST_F(BuildSiteTest, ABridgeSiteUnlockedBeforeItsLoadingIsNotLockedAgain) {
  prices = {{"Tile_First", {5, 0}}, {"Builder_Most_1", {10, 0}}};
  store.setInt("Prefs_Plitka_Unlock_0", 1);
  start(false);
  // The tile is open but leads nowhere yet, so the bridge loads locked.
  EXPECT_FALSE(site("Builder_Most_1").BC->enabled());
  EXPECT_FALSE(site("Builder_Most_1").MeshPloshadka_Object->child(0)->activeSelf());

  // The open tile leads to the bridge: it restores first and unlocks the site before its loading.
  beforeStart = [&] { tile("Tile_First").BuildingUnlock = &site("Builder_Most_1"); };
  start(false);
  BuilderSC& bridge = site("Builder_Most_1");
  // Set by the tile before the site's own loading; the loading has to heed it, or the next two
  // checks would fail as on the first start.
  EXPECT_TRUE(bridge.Unlock);
  EXPECT_TRUE(bridge.BC->enabled());
  EXPECT_TRUE(bridge.MeshPloshadka_Object->child(0)->activeSelf());
  EXPECT_EQ(bridge.BuildPriceText_Dollar->text, "10");
}

}  // namespace
}  // namespace game::test
