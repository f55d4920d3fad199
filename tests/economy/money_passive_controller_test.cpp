/*
 * Runs the producers of the economy world frame by frame and checks their content, label, pile,
 * saved value and payout. Saved content goes into the store before build(), because a producer
 * takes it up from there. One frame then lets the upgrade rows apply their speeds and capacities,
 * so a test sets its own with SpeedVoid or StockVoid only after that frame. Collecting is done by
 * moving the worker onto a machine, and tests that need a fixed content stop production first.
 */
#include <gtest/gtest.h>

#include "core/save_keys.h"
#include "economy_world.h"
#include "player/magnite_mover.h"

using test::EconomyWorld;

namespace {

// Children of the producer's first child group (its pile or its coin holder) that are shown.
int shownItems(const game::MoneyPassiveController& p) {
  // Empty slots are skipped, and activeSelf looks at the item's own switch, so a hidden parent
  // does not change the count.
  int n = 0;
  for (auto& item : p.MoneyVisualBox)
    if (item && item->activeSelf()) ++n;
  return n;
}

// Flying items are recognised by the (Clone) suffix of instantiated objects. One already marked
// for destruction can still be listed as a child, so it is left out.
int flyingClones(const eng::GameObject& holder) {
  int n = 0;
  for (auto* child : holder.children())
    if (child->name().ends_with("(Clone)") && !child->pendingDestroy()) ++n;
  return n;
}

std::string label(const game::MoneyPassiveController& p) { return p.CountText->text; }

}  // namespace

TEST(MoneyPassive, RowsGiveSpeedAndCapacityAtStartAndTheLabelShowsThem) {
  EconomyWorld w;
  w.build();
  w.frames(1);
  EXPECT_EQ(w.washer().Speed, 1.0f);
  EXPECT_EQ(w.washer().Stock, 1000);
  EXPECT_EQ(w.gc->StiralkaSpeed, 1.0f);
  EXPECT_EQ(label(w.washer()), "0 / 1.0K");
  EXPECT_EQ(w.farm().Type, 1);
  EXPECT_EQ(w.collector().Type, 2);
}

// With speed 300 and capacity 1000 the content goes 300, 600, 900 and then 1000: the fourth second
// adds only the 100 that still fit.
TEST(MoneyPassive, ProducesOncePerSecondUpToItsCapacityAndSavesEverySecond) {
  EconomyWorld w;
  w.build();
  w.frames(1);
  auto& washer = w.washer();
  washer.SpeedVoid(300);
  // Just short of the first full second, to show that production comes in whole steps and not a
  // little each frame.
  w.until(0.97);
  EXPECT_EQ(washer.Value, 0);
  w.until(1.0);  // a second after the building showed at load
  EXPECT_EQ(washer.Value, 300);
  EXPECT_EQ(w.store.getFloat(game::keys::indexed(game::keys::PassiveValue, 0)), 300);
  // An item stands for a hundredth of the capacity, here 10, so 300 shows 30 items.
  EXPECT_EQ(shownItems(washer), 30);
  w.until(6);
  // Full: exactly the capacity, still saved and labelled every second.
  EXPECT_EQ(washer.Value, 1000);
  EXPECT_EQ(label(washer), "1.0K / 1.0K");
  // The content no longer changes once full, so a wrong value is put in the store to prove that
  // the next second writes it again.
  w.store.setFloat(game::keys::indexed(game::keys::PassiveValue, 0), -1);
  w.seconds(1.01);
  EXPECT_EQ(w.store.getFloat(game::keys::indexed(game::keys::PassiveValue, 0)), 1000);
  EXPECT_EQ(shownItems(washer), 100);
}

// Capacity 0 means no cap: five seconds at 700 give 3500. The label keeps plain digits because the
// capacity is below 1000.
TEST(MoneyPassive, CapacityZeroGrowsWithoutBound) {
  EconomyWorld w;
  w.build();
  w.frames(1);
  w.washer().StockVoid(0);
  w.washer().SpeedVoid(700);
  w.until(5);
  EXPECT_EQ(w.washer().Value, 3500);
  EXPECT_EQ(label(w.washer()), "3500 / 0");
  EXPECT_EQ(shownItems(w.washer()), 0);  // no pile under a capacity below 100
}

TEST(MoneyPassive, CollectingAPilePaysTheWholeContentAndFliesItsItems) {
  EconomyWorld w;
  w.store.setInt(game::keys::ConsentAccept, 1);
  w.store.setFloat(game::keys::indexed(game::keys::PassiveValue, 0), 505);
  w.build();
  w.frames(1);
  // Without this the 1.5 seconds that follow would add to the 505 and the exact payout below would
  // not hold.
  w.stillProducers();
  w.seconds(1.5);  // in play, so the pulse plays
  auto& washer = w.washer();
  EXPECT_EQ(washer.Value, 505);
  // 505 / 10 is 50.5, and only whole items are shown.
  EXPECT_EQ(shownItems(washer), 50);
  (void)w.haptics.take();

  w.stepOn(washer);
  EXPECT_EQ(w.gc->MoneyInt, 505);
  EXPECT_EQ(washer.Value, 0);
  EXPECT_EQ(label(washer), "0 / 1.0K");
  EXPECT_EQ(w.store.getFloat(game::keys::indexed(game::keys::PassiveValue, 0)), 0);
  EXPECT_EQ(shownItems(washer), 0);
  const eng::GameObject& pile = *washer.object().child(1);
  EXPECT_EQ(flyingClones(pile), 50);
  for (auto* c : pile.children())
    if (c->name().ends_with("(Clone)")) {
      ASSERT_NE(c->getComponent<game::MagniteMover>(), nullptr);
      EXPECT_EQ(c->getComponent<game::MagniteMover>()->PlayerTransform.get(), &w.at("Player/Magnet"));
    }
  // One pulse for the whole collection, not one for each of the 50 items.
  EXPECT_EQ(w.haptics.pulses().size(), 1u);
  // The flying items arrive and vanish, crediting nothing.
  w.seconds(3);
  EXPECT_EQ(flyingClones(pile), 0);
  EXPECT_EQ(w.gc->MoneyInt, 505);

  // Stepping on it again while empty does nothing.
  w.stepAway();
  (void)w.haptics.take();
  // The worker had to leave first, so that this is a new entry into the trigger and the empty
  // content is what prevents a payout.
  w.stepOn(washer);
  EXPECT_EQ(w.gc->MoneyInt, 505);
  EXPECT_TRUE(w.haptics.pulses().empty());
}

TEST(MoneyPassive, AFarmPaysTheWholePartAndThrowsABurstOfTenCoins) {
  EconomyWorld w;
  w.store.setFloat(game::keys::indexed(game::keys::PassiveValue, 1), 12.9f);
  w.build();
  w.frames(1);
  w.stillProducers();
  auto& farm = w.farm();
  w.stepOn(farm);
  EXPECT_EQ(w.gc->BitcoinInt, 12);  // the 0.9 is gone
  EXPECT_EQ(farm.Value, 0);
  const eng::GameObject& coins = *farm.object().child(1);
  // The coins leave one after another: at 0.2 s some but not all ten are out and the routine still
  // runs, and by 0.6 s it has ended.
  w.seconds(0.2);
  const int early = flyingClones(coins);
  EXPECT_GE(early, 4);
  EXPECT_LT(early, 10);
  EXPECT_TRUE(farm.routineRunning("BitcoinVisualGetIE"));
  w.seconds(0.4);
  EXPECT_FALSE(farm.routineRunning("BitcoinVisualGetIE"));
  EXPECT_EQ(w.gc->BitcoinInt, 12);  // the coins carry no value
}

// The pile depends on content and capacity together: 600 of 1000 is 60 items, 600 of 2000 is 30.
// StockVoid has to redraw it at once, as no frame runs between the call and the check.
TEST(MoneyPassive, RaisingTheCapacityRedrawsThePileForTheSameContent) {
  EconomyWorld w;
  w.store.setFloat(game::keys::indexed(game::keys::PassiveValue, 2), 600);
  w.build();
  w.frames(1);
  w.stillProducers();
  auto& collector = w.collector();
  collector.StockVoid(1000);
  EXPECT_EQ(shownItems(collector), 60);
  collector.StockVoid(2000);
  EXPECT_EQ(shownItems(collector), 30);
  EXPECT_EQ(label(collector), "600 / 2.0K");
}

TEST(MoneyPassive, ARestartRestoresTheContentAndProductionResumesOneSecondAfterTheBuildingShows) {
  EconomyWorld w;
  w.store.setFloat(game::keys::indexed(game::keys::PassiveValue, 0), 40);
  w.build();
  w.frames(1);
  auto& washer = w.washer();
  EXPECT_EQ(washer.Value, 40);
  w.at("WasherBuilding").setActive(false);
  w.seconds(10);  // hidden: nothing is produced, and there is no catching up later
  EXPECT_EQ(washer.Value, 40);
  w.at("WasherBuilding").setActive(true);
  // The second is counted from the moment the building shows again, so the ten hidden seconds add
  // nothing and the first step brings 40 to 41.
  const double shown = w.now();
  w.until(shown + 0.97);
  EXPECT_EQ(washer.Value, 40);
  w.until(shown + 1);
  EXPECT_EQ(washer.Value, 41);
}

TEST(MoneyPassive, AProducerThatNeverShowedKeepsItsSavedContentWhenItsCapacityIsSet) {
  // A row sets every producer's capacity at start, shown or not: the one whose building
  // was hidden from the start must not save 0 over its content.
  EconomyWorld w;
  w.store.setFloat(game::keys::indexed(game::keys::PassiveValue, 9), 77);
  w.build();
  w.frames(1);
  // Added under an inactive parent, the machine has not started when StockVoid reaches it, so the
  // saved 77 has to be taken up within that call.
  w.add(R"({"objects": [{"name": "HiddenBuilding", "active": false, "children": [
      {"name": "Machine", "components": [{"type": "MoneyPassiveController", "fields": {"CustomIndex": 9}}]}]}]})");
  auto& hidden = w.component<game::MoneyPassiveController>("HiddenBuilding/Machine");
  hidden.StockVoid(1000);
  EXPECT_EQ(w.store.getFloat(game::keys::indexed(game::keys::PassiveValue, 9)), 77);
  EXPECT_EQ(hidden.Value, 77);
}
