/*
 * Checks the reward offers from the amount to the analytics. Amounts are computed once by the
 * plain function and once through the controller's fields, and both must agree with the table; the
 * cards must then show the text on the right label and block the player. The remaining tests cover
 * the placement strings that link an advert to its reward, and the log lines sent when a reward
 * appears or a stage ends.
 */
#include <gtest/gtest.h>

#include "ads/offer_amount.h"
#include "ads/reward_placement.h"
#include "ads_scene.h"

using test::AdsScene;

namespace {

// One row: the inputs, the amount they give, its text, and the index of the label that must be
// active.
struct AmountCase {
  const char* name;
  game::OfferInputs in;
  int32_t amount;
  const char* text;
  size_t label;
};

class OfferAmounts : public ::testing::TestWithParam<AmountCase> {};

TEST_P(OfferAmounts, MoneyCardShowsTheAmountOnTheLabelForItsLength) {
  const AmountCase& c = GetParam();
  EXPECT_EQ(game::rewardBoxAmount(c.in), c.amount);

  AdsScene s;
  auto& gc = *s.gc;
  // The same inputs again, this time as the game holds them, so the card is checked against the
  // function.
  gc.AxeForse = c.in.force;
  gc.Most_2 = c.in.bridgeBuilt;
  gc.StiralkaBuild = c.in.producerBuilt;
  gc.StiralkaSpeed = c.in.producerSpeed;
  gc.BitcoinFarmBuild = c.in.farmBuilt;
  gc.BitcoinSpeed = c.in.farmSpeed;
  gc.MoneyPredlOpen();
  EXPECT_EQ(gc.MoneyAdsCount, c.amount);
  // Every label gets the text, but just one is active.
  for (size_t i = 0; i < game::kAmountLabels; ++i) {
    EXPECT_EQ(gc.MoneyBoxDescriptionTextBox[i]->text, c.text);
    EXPECT_EQ(gc.MoneyBoxDescriptionTextBox[i]->object().activeSelf(), i == c.label) << "label " << i;
  }
  EXPECT_TRUE(s.shown(gc.AdsPredlPanel));
  EXPECT_TRUE(s.shown(gc.MoneyPredl));
  EXPECT_FALSE(s.shown(gc.AlmazPredl));
  EXPECT_TRUE(s.pc->UIBlock);  // the worker stops and the joystick is blocked
  EXPECT_EQ(s.am->reward_ad_placement, "MoneyBox");
}

// The rows work out at 750 per point of force, or 1750 with the bridge, plus 180 per unit of
// producer speed and 360 per unit of farm speed. BitcoinFarmCounted is 750 + 2 * 360 = 1470, its
// producer speed of 9 ignored because that is not built. Texts of two to five characters use label
// length - 2; six characters and the single "0" use label 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferAmounts,
    ::testing::Values(
        AmountCase{"AxeOne", {1, false, false, 0, false, 0}, 750, "750", 1},
        AmountCase{"WasherBuilt", {2, false, true, 5, false, 7}, 2400, "2.4K", 2},
        AmountCase{"SecondBridge", {6, true, false, 0, false, 0}, 10500, "10.5K", 3},
        AmountCase{"BitcoinFarmCounted", {1, false, false, 9, true, 2}, 1470, "1.5K", 2},
        AmountCase{"TwoCharacters", {0, false, true, 0.5f, false, 0}, 90, "90", 0},
        AmountCase{"SixCharacters", {0, false, true, 1000, false, 0}, 180000, "180.0K", 4},
        AmountCase{"OneCharacter", {0, false, false, 0, false, 0}, 0, "0", 4},
        AmountCase{"Millions", {2000, false, false, 0, false, 0}, 1500000, "1.5M", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit has to be applied before the conversion, as turning a float outside the range into an
// int32_t is undefined behaviour.
TEST(OfferAmounts, FarBeyondTheIntRangeEndsAtItsLimit) {
  EXPECT_EQ(game::rewardBoxAmount({1e30f, false, false, 0, false, 0}), INT32_MAX);
  EXPECT_EQ(game::rewardBoxAmount({-1e30f, false, false, 0, false, 0}), INT32_MIN);
}

TEST(Offers, DiamondCardUsesPickForceThirdBridgeAndItsOwnProducers) {
  AdsScene s;
  auto& gc = *s.gc;
  gc.AxeForse = 100;  // the money side does not count
  gc.StiralkaBuild = true;
  gc.StiralkaSpeed = 100;
  gc.PickForse = 3;
  gc.Most_3 = true;
  gc.OreBuild = true;
  gc.OrePassiveSpeed = 2;
  // A speed without its building must add nothing.
  gc.EfirFarmBuild = false;
  gc.EfirSpeed = 50;
  gc.AlmazPredlOpen();
  // That is 5610: 3 * 1750 for the force with the bridge, plus 2 * 180 for the producer. The text
  // has four characters, hence label 2.
  EXPECT_EQ(gc.AlmazAdsCount, (1750 + 120) * 3);
  EXPECT_EQ(gc.AlmazBoxDescriptionTextBox[2]->text, "5.6K");
  EXPECT_TRUE(gc.AlmazBoxDescriptionTextBox[2]->object().activeSelf());
  EXPECT_TRUE(s.shown(gc.AlmazPredl));
  EXPECT_FALSE(s.shown(gc.MoneyPredl));
  EXPECT_EQ(s.am->reward_ad_placement, "AlmazBox");

  gc.AdsPredlClose();
  EXPECT_FALSE(s.shown(gc.AdsPredlPanel));
  EXPECT_FALSE(s.pc->UIBlock);
}

TEST(Placements, NameTheRewardTheyPay) {
  using Kind = game::RewardPlacement::Kind;
  struct Case {
    const char* text;
    Kind kind;
    int32_t row;
  };
  // Rows run from 0 to 10 in plain decimal: 11, a leading zero, a sign and a missing number are
  // all refused, and so is other capitalisation. A refused text reports row 0, so the kind has to
  // be checked before the row is used.
  for (const Case& c : {Case{"MoneyBox", Kind::MoneyBox, 0}, Case{"AlmazBox", Kind::AlmazBox, 0},
                        Case{"Upgrade_0", Kind::Upgrade, 0}, Case{"Upgrade_3", Kind::Upgrade, 3},
                        Case{"Upgrade_10", Kind::Upgrade, 10}, Case{"Upgrade_11", Kind::None, 0},
                        Case{"Upgrade_03", Kind::None, 0}, Case{"Upgrade_-1", Kind::None, 0},
                        Case{"Upgrade_", Kind::None, 0}, Case{"moneybox", Kind::None, 0}, Case{"", Kind::None, 0}}) {
    const auto p = game::parseRewardPlacement(c.text);
    EXPECT_EQ(p.kind, c.kind) << c.text;
    EXPECT_EQ(p.row, c.row) << c.text;
  }
  EXPECT_EQ(game::upgradePlacement(7), "Upgrade_7");
}

TEST(RewardEvents, TypeTwoAndFiveNameTheBoxAnyOtherOnlyTheEvent) {
  AdsScene s;
  // Empties the capture, so that lines() sees just what the next call logs.
  s.capture.take();
  s.am->RewardSpawnAnalitika(3);
  EXPECT_EQ(s.lines("analytics "), std::vector<std::string>{"reward_spawn"});
  EXPECT_EQ(s.am->eventName, "reward_spawn");
  EXPECT_TRUE(s.am->parameters.empty());

  s.capture.take();
  s.gc->Kirka = true;  // a stone: the pickaxe in hand
  s.gc->RewardTypeVoid(2);
  // With the pickaxe in hand, type 2 is turned into 5, and the box is named as diamonds.
  EXPECT_EQ(s.gc->RewardType, 5);
  // One event with a parameter makes two log lines, the event name first.
  EXPECT_EQ(s.lines("analytics "), (std::vector<std::string>{"reward_spawn", "reward_type - diamond_box"}));
  ASSERT_EQ(s.am->parameters.size(), 1u);
  EXPECT_EQ(s.am->parameters[0].second, "diamond_box");

  s.capture.take();
  s.am->StageFinishAnalitika("Washer");
  EXPECT_EQ(s.lines("analytics "), (std::vector<std::string>{"stage_finish", "stage_name - Washer"}));
}

}  // namespace
