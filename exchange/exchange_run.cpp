/*
 * Runs an exchange as two cooperating routines: ticks moves the balances, and coins spawns the
 * flying coins and speeds up the counters. start launches ticks, which in turn launches coins.
 * They end either through stop, when the worker leaves, or from inside ticks, when the source runs
 * low. The scale, screens and coin template are read from the hub, so they must be set there
 * before start.
 */
#include "exchange/exchange_run.h"
#include "platform/base/saturating.h"

#include <algorithm>
#include <string>

#include "core/game_controller.h"
#include "exchange/exchange_series.h"
#include "platform/scene/scene.h"
#include "sound/sound_names.h"

namespace game::exchange {

namespace {

constexpr int64_t kSmallTick = 10;  // source taken by a tick, times the scale
constexpr int64_t kLargeTick = 20;

void showWorking(GameController& gc, bool working) {
  if (gc.EkranOff) gc.EkranOff->setActive(!working);
  if (gc.EkranOn) gc.EkranOn->setActive(working);
}

void setCounterSpeed(GameController& gc, const ExchangeKind& kind, float speed) {
  for (Currency c : {kind.target, kind.source})
    if (auto& counter = gc.walletCounter(c)) counter->setSpeed(speed);
}

void stopBothRoutines(GameController& gc, const ExchangeKind& kind) {
  gc.stopRoutines(kind.visualRoutine);
  gc.stopRoutines(kind.exchangeRoutine);
  // Cleared only while it still names this kind, so stopping one exchanger does not erase the mark
  // of the other.
  if (gc.ExchangeRunning == kind.number) gc.ExchangeRunning = 0;
}

}  // namespace

void start(GameController& gc, const ExchangeKind& kind, int32_t koef) {
  gc.ObmenKoef = koef;
  if (kind.payingPulse) {
    // The pulse only starts when the wallet covers the first small tick.
    gc.StartVibrIE(eng::saturatingInt32(int64_t(kSmallTick) * koef), 0);
  }
  gc.startRoutine(std::string(kind.exchangeRoutine), ticks(gc, kind));
}

void stop(GameController& gc, const ExchangeKind& kind) {
  stopBothRoutines(gc, kind);
  if (gc.EkranOff) showWorking(gc, false);
  setCounterSpeed(gc, kind, 1.0f);
  gc.StopVibrIE();
}

eng::Routine ticks(GameController& gc, const ExchangeKind& kind) {
  float delay = kFirstTickDelay;
  gc.ExchangeRunning = kind.number;
  gc.ExchangeTickDelay = delay;
  gc.ExchangeCoinDelay = kFirstCoinDelay;
  gc.ExchangeCounterSpeed = kFirstCounterSpeed;
  gc.startRoutine(std::string(kind.visualRoutine), coins(gc, kind));
  showWorking(gc, true);
  for (;;) {
    const int64_t k = gc.ObmenKoef;
    const int64_t have = gc.walletBalance(kind.source);
    if (have < kSmallTick * k) {
      // Run dry: the counters keep their raised speed until the worker leaves.
      gc.StopVibrIE();
      // coins loops without an end of its own, so it has to be stopped by name.
      gc.stopRoutines(kind.visualRoutine);
      showWorking(gc, false);
      stopBothRoutines(gc, kind);
      co_return;
    }
    // With a scale of 3, a balance of 70 allows the large tick: 60 taken, 30 given. The 10 left
    // are below the small tick of 30, so the next pass ends the run. The amount taken never
    // exceeds the balance.
    const int64_t take = have >= kLargeTick * k ? kLargeTick * k : kSmallTick * k;
    gc.walletPlus(kind.source, int32_t(-take));
    gc.walletPlus(kind.target, int32_t(take / 2));
    gc.playSound(sound::kExchange);
    co_await eng::WaitSeconds(delay);
    // Shortened after the wait, so the first pause is the full 0.15 s and the second 0.1425 s.
    delay = nextTickDelay(delay);
    gc.ExchangeTickDelay = delay;
  }
}

eng::Routine coins(GameController& gc, const ExchangeKind& kind) {
  float coinDelay = kFirstCoinDelay;
  float counterSpeed = kFirstCounterSpeed;
  // The first coin waits 0.25 s; the delay then shrinks before each coin, so the second follows
  // 0.225 s later.
  co_await eng::WaitSeconds(kFirstCoinDelay);
  for (;;) {
    coinDelay = nextCoinDelay(coinDelay);
    gc.ExchangeCoinDelay = coinDelay;
    // An unchanged value means the series has reached its limit, and the counters need no further
    // update.
    if (const float next = nextCounterSpeed(counterSpeed); next != counterSpeed) {
      counterSpeed = next;
      gc.ExchangeCounterSpeed = counterSpeed;
      setCounterSpeed(gc, kind, counterSpeed);
    }
    if (gc.Coin) {
      eng::GameObject* coin = gc.scene().clone(*gc.Coin, gc.Coin->parent());
      // The template is kept inactive, so its copy must be switched on to appear.
      if (coin) coin->setActive(true);
    }
    co_await eng::WaitSeconds(coinDelay);
  }
}

}  // namespace game::exchange
