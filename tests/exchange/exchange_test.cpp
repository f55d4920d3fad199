/*
 * Plays the exchange in a small world and reads the outcome from the hub's wallets and routines,
 * the machine's screens, the counter animators and the store. A test seeds the store, calls
 * build(), lets the world run briefly, then moves the player onto a machine with stepOn() or off
 * it with stepAway(). The first trade is already done when stepOn() returns, so later ticks are
 * reached by letting seconds() pass.
 */
#include <gtest/gtest.h>

#include "core/save_keys.h"
#include "exchange/exchange_series.h"
#include "exchange_world.h"

using test::ExchangeWorld;

namespace {

constexpr const char* kFirst = "Exchanger";
constexpr const char* kSecond = "Exchanger2";

int coinClones(ExchangeWorld& w, std::string_view exchanger) {
  // Coins sit under the machine's third child; those already marked for destruction are left out
  // of the count.
  int n = 0;
  for (auto* c : w.at(exchanger).child(2)->children())
    if (c->name() == "Coin(Clone)" && !c->pendingDestroy()) ++n;
  return n;
}

}  // namespace

TEST(Exchange, MoneyIntoBitcoinTwoForOneUntilTheMoneyRunsShort) {
  ExchangeWorld w;
  // The wallet goes into the store before build(), because the hub is expected to start from the
  // stored amount.
  w.store.setInt(game::keys::MoneyInt, 35);
  w.build();
  w.frames(1);
  w.stepOn(kFirst);
  // The first tick comes at once: 20 money for 10 bitcoin.
  EXPECT_EQ(w.gc->MoneyInt, 15);
  EXPECT_EQ(w.gc->BitcoinInt, 10);
  EXPECT_TRUE(w.working(kFirst));
  EXPECT_EQ(w.gc->ExchangeRunning, 1);
  EXPECT_TRUE(w.gc->routineRunning("VibrIE"));
  // The second tick is due after 0.15 s and finds 15, too little for 20, so it trades 10 for 5.
  w.seconds(0.2);
  EXPECT_EQ(w.gc->MoneyInt, 5);
  EXPECT_EQ(w.gc->BitcoinInt, 15);
  w.seconds(0.2);
  // The third tick finds 5: everything stops by itself, but the counters stay raised.
  EXPECT_EQ(w.gc->MoneyInt, 5);
  EXPECT_EQ(w.gc->BitcoinInt, 15);
  EXPECT_TRUE(w.idle(kFirst));
  EXPECT_EQ(w.gc->ExchangeRunning, 0);
  EXPECT_FALSE(w.gc->routineRunning("ObmenIE"));
  EXPECT_FALSE(w.gc->routineRunning("ObmenVisualIE"));
  EXPECT_FALSE(w.gc->routineRunning("VibrIE"));
  EXPECT_EQ(w.gc->BitCoinAnimator->speed(), 1.025f);
  EXPECT_EQ(w.gc->MoneyAnimator->speed(), 1.025f);
  EXPECT_EQ(w.store.getInt(game::keys::BitcoinInt), 15);
  w.stepAway();
  EXPECT_EQ(w.gc->BitCoinAnimator->speed(), 1.0f);
}

TEST(Exchange, DiamondsIntoEtcoinAtScaleTwo) {
  ExchangeWorld w;
  w.store.setInt(game::keys::OreInt, 100);
  w.build();
  w.frames(1);
  w.stepOn(kSecond);
  // At scale two the trade doubles: 40 ore for 20, leaving 60.
  EXPECT_EQ(w.gc->OreInt, 60);
  EXPECT_EQ(w.gc->EfirInt, 20);
  EXPECT_FALSE(w.gc->routineRunning("VibrIE"));  // only the first kind pulses
  w.seconds(1);
  // 40 for 20 while 40 remain, then one tick of 20 for 10, then nothing.
  EXPECT_EQ(w.gc->OreInt, 0);
  EXPECT_EQ(w.gc->EfirInt, 50);
  EXPECT_TRUE(w.idle(kSecond));
  EXPECT_FALSE(w.gc->routineRunning("ObmenIE2"));
}

TEST(Exchange, ArrivingWithTooLittleMovesNothingAndTheScreenIsIdleWithinTheFrame) {
  // Zero is the empty wallet; 9 is one short of the 10 that the smallest trade at scale one takes.
  for (int money : {0, 9}) {
    ExchangeWorld w;
    w.store.setInt(game::keys::MoneyInt, money);
    w.build();
    w.frames(1);
    w.stepOn(kFirst);
    EXPECT_EQ(w.gc->MoneyInt, money);
    EXPECT_EQ(w.gc->BitcoinInt, 0);
    EXPECT_TRUE(w.idle(kFirst));
    EXPECT_EQ(w.gc->ExchangeRunning, 0);
    EXPECT_FALSE(w.gc->routineRunning("VibrIE"));
    EXPECT_FALSE(w.gc->routineRunning("ObmenVisualIE"));
  }
}

TEST(Exchange, LeavingMidwayStopsBothRoutinesTheScreenThePulseAndTheCounters) {
  ExchangeWorld w;
  w.store.setInt(game::keys::ConsentAccept, 1);
  w.store.setInt(game::keys::MoneyInt, 100'000);
  w.build();
  w.seconds(1.5);  // in play: pulses are felt
  (void)w.haptics.take();
  w.stepOn(kFirst);
  w.seconds(1);
  EXPECT_GT(w.gc->BitCoinAnimator->speed(), 1.0f);
  EXPECT_GT(w.gc->MoneyAnimator->speed(), 1.0f);
  EXPECT_GT(coinClones(w, kFirst), 0);
  EXPECT_GE(w.haptics.pulses().size(), 4u);
  // Two money buy one bitcoin at each trade, so this sum stays at the starting amount whatever the
  // number of ticks.
  EXPECT_EQ(w.gc->MoneyInt + 2 * w.gc->BitcoinInt, 100'000);

  w.stepAway();
  // The wallet is read after leaving, and a further second must not change it.
  const int32_t money = w.gc->MoneyInt;
  EXPECT_TRUE(w.idle(kFirst));
  EXPECT_EQ(w.gc->BitCoinAnimator->speed(), 1.0f);
  EXPECT_EQ(w.gc->MoneyAnimator->speed(), 1.0f);
  EXPECT_EQ(w.gc->ExchangeRunning, 0);
  for (auto name : {"ObmenIE", "ObmenVisualIE", "VibrIE"}) EXPECT_FALSE(w.gc->routineRunning(name)) << name;
  (void)w.haptics.take();
  w.seconds(1);
  EXPECT_EQ(w.gc->MoneyInt, money);
  EXPECT_TRUE(w.haptics.pulses().empty());
  EXPECT_EQ(w.gc->MoneyInt + 2 * w.gc->BitcoinInt, 100'000);
}

TEST(Exchange, TheRunningSeriesQuickenToTheirFloors) {
  ExchangeWorld w;
  w.store.setInt(game::keys::MoneyInt, 1'000'000);
  w.build();
  w.frames(1);
  w.stepOn(kFirst);
  EXPECT_EQ(w.gc->ExchangeTickDelay, game::exchange::kFirstTickDelay);
  EXPECT_EQ(w.gc->ExchangeCoinDelay, game::exchange::kFirstCoinDelay);
  // This covers one delay of 0.15 s but not the next of 0.1425 s, so the series has moved a single
  // step.
  w.seconds(0.16);
  EXPECT_EQ(w.gc->ExchangeTickDelay, 0.15f * 0.95f);
  w.seconds(10);
  float tick = game::exchange::kFirstTickDelay, coin = game::exchange::kFirstCoinDelay, speed = 1;
  // The longest series stops changing after 66 steps, so 100 are enough to reach all three floors,
  // and the settled floats can be compared exactly.
  for (int i = 0; i < 100; ++i) {
    tick = game::exchange::nextTickDelay(tick);
    coin = game::exchange::nextCoinDelay(coin);
    speed = game::exchange::nextCounterSpeed(speed);
  }
  EXPECT_EQ(w.gc->ExchangeTickDelay, tick);
  EXPECT_EQ(w.gc->ExchangeCoinDelay, coin);
  EXPECT_EQ(w.gc->ExchangeCounterSpeed, speed);
  EXPECT_EQ(w.gc->BitCoinAnimator->speed(), speed);
  EXPECT_EQ(w.gc->MoneyInt + 2 * w.gc->BitcoinInt, 1'000'000);
}

TEST(Exchange, ADormantExchangerIgnoresTheWorkerUntilItsBuildingStands) {
  ExchangeWorld w;
  w.store.setInt(game::keys::MoneyInt, 50);
  w.build();
  w.frames(1);
  // The machine's building still has its Animator here, so standing on it must leave the 50
  // untouched.
  w.stepOn("Building/DormantExchanger");
  EXPECT_EQ(w.gc->MoneyInt, 50);
  EXPECT_EQ(w.gc->ExchangeRunning, 0);
  w.stepAway();
  // The building's animation controller goes: from then on the machine works.
  w.scene->destroy(w.at("Building").getComponent<eng::Animator>());
  w.frames(1);
  w.stepOn("Building/DormantExchanger");
  EXPECT_EQ(w.gc->MoneyInt, 30);
  EXPECT_EQ(w.gc->BitcoinInt, 10);
  // The hub took the entered machine's screens.
  EXPECT_EQ(w.gc->EkranOn.get(), w.at("Building/DormantExchanger").child(0));
}
