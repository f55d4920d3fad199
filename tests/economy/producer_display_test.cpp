#include <gtest/gtest.h>

#include "economy/producer_display.h"

namespace {

using namespace game::producer;

TEST(ProducerLabel, ThreeFormsByContentAndCapacity) {
  struct Case {
    float value;
    int32_t stock;
    const char* text;
  } cases[] = {
      {1500, 2000, "1.5K / 2.0K"},
      {250.7f, 500, "250 / 500"},
      {750, 2000, "750 / 2.0K"},
      {1050, 1000, "1.1K / 1.0K"},      // the one-decimal rule of the counters
      {999.9f, 1000, "999 / 1.0K"},
      {1234, 999, "1234 / 999"},        // content in thousands over a small capacity stays plain
      {5000, 0, "5000 / 0"},            // no cap
      {0, 0, "0 / 0"},
      {12.9f, 100, "12 / 100"},
      {3.0e9f, 0, "3000000000 / 0"},    // grows without bound past 32 bits
  };
  for (const Case& c : cases) EXPECT_EQ(labelText(c.value, c.stock), c.text) << c.value << " / " << c.stock;
}

TEST(ProducerPile, OneItemPerHundredthOfTheCapacity) {
  struct Case {
    float value;
    int32_t stock;
    int32_t items;
    int32_t shown;
  } cases[] = {
      {505, 1000, 100, 50},
      {1000, 1000, 100, 100},
      {9.99f, 1000, 100, 0},
      {10, 1000, 100, 1},
      {500, 99, 100, 0},      // capacity below 100: no pile
      {500, 0, 100, 0},
      {250, 250, 100, 100},   // 125 asked of a 100-item pile: only what exists
      {0, 1000, 100, 0},
      {-5, 1000, 100, 0},
      {1e30f, 1000, 100, 100},
      {505, 1000, 20, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pileCount(c.value, c.stock, c.items), c.shown) << c.value << " of " << c.stock;
}

TEST(ProducerPayout, TheFractionIsLostAndTheAmountStaysWithin32Bits) {
  EXPECT_EQ(wholeAmount(12.9f), 12);
  EXPECT_EQ(wholeAmount(505), 505);
  EXPECT_EQ(wholeAmount(0.9f), 0);
  EXPECT_EQ(wholeAmount(0), 0);
  EXPECT_EQ(wholeAmount(-3), 0);
  EXPECT_EQ(wholeAmount(5e9f), INT32_MAX);
}

}  // namespace
