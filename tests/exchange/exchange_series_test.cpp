/*
 * Runs each series from its first value through 200 steps and checks how long it keeps changing
 * and where it settles. A second test compares single steps with exact float products.
 */
#include <gtest/gtest.h>

#include <functional>

#include "exchange/exchange_series.h"

namespace {

using namespace game::exchange;

struct Series {
  const char* name;
  float first;
  std::function<float(float)> next;
  int steps;     // changes before the floor
  float floor;   // the value it stays at
};

TEST(ExchangeSeries, EachReachesItsFloorAfterExactlyItsStepsAndStaysThere) {
  const Series table[] = {
      {"tick delay", kFirstTickDelay, nextTickDelay, 66, 0.00508f},
      {"coin delay", kFirstCoinDelay, nextCoinDelay, 11, 0.0785f},
      {"counter speed", kFirstCounterSpeed, nextCounterSpeed, 22, 1.7216f},
  };
  for (const Series& s : table) {
    float v = s.first;
    int changes = 0;
    for (int i = 0; i < 200; ++i) {
      const float n = s.next(v);
      if (n != v) {
        ++changes;
        // Changes have to come without a gap, so the count equals i + 1. A late one at i = 70
        // after 66 changes would give 67 against 71.
        EXPECT_EQ(changes, i + 1) << s.name << ": changed after it had stopped";
      }
      v = n;
    }
    EXPECT_EQ(changes, s.steps) << s.name;
    EXPECT_NEAR(v, s.floor, 1e-4f) << s.name;
  }
}

TEST(ExchangeSeries, StepsAreInSinglePrecision) {
  EXPECT_EQ(nextTickDelay(0.15f), 0.15f * 0.95f);
  EXPECT_EQ(nextCoinDelay(0.25f), 0.25f * 0.9f);
  EXPECT_EQ(nextCounterSpeed(1.0f), 1.025f);
}

}  // namespace
