/*
 * Pins the text of wallet amounts, digit for digit. The compact form picks K or M by size and the
 * thousands form stays with K; both print one decimal, whose rounding is tested on its own last.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/amount_text.h"

using game::compactAmountText;
using game::compactAmountTextThousands;
using game::formatOneDecimal;

TEST(AmountText, CompactFormTable) {
  struct Case {
    int32_t v;
    const char* text;
  };
  // The unit is chosen before rounding, so 999999 gives 1000.0K, not 1.0M. Negative amounts are
  // written in full, whatever their size.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.0K"},
      {1049, "1.0K"},
      {1050, "1.1K"},  // 1.04999995... is 1.050000 at seven digits, then 1.1
      {1250, "1.3K"},  // an exact tie goes away from zero
      {1950, "2.0K"},
      {9999, "10.0K"},
      {999999, "1000.0K"},
      {1000000, "1.0M"},
      {12345678, "12.3M"},
      {-5, "-5"},
      {-1000, "-1000"},
      {INT32_MIN, "-2147483648"},
      {INT32_MAX, "2147.5M"},  // 2147483647 becomes the float 2147483648
      {123456, "123.5K"},
      {1000001, "1.0M"},
  };
  for (const auto& c : cases) EXPECT_EQ(compactAmountText(c.v), c.text) << c.v;
}

TEST(AmountText, ThousandsFormNeverSwitchesToMillions) {
  EXPECT_EQ(compactAmountTextThousands(999), "999");
  EXPECT_EQ(compactAmountTextThousands(1000), "1.0K");
  EXPECT_EQ(compactAmountTextThousands(1000000), "1000.0K");
  EXPECT_EQ(compactAmountTextThousands(12345678), "12345.7K");
}

TEST(AmountText, OneDecimalRuleRoundsTwice) {
  struct Case {
    float v;
    const char* text;
  };
  // The first rounding is to seven significant digits, the second to one decimal: 99.95f is
  // slightly below 99.95, becomes 99.95000 and then 100.0. The first alone turns 16777216 into
  // 16777220.
  const Case cases[] = {
      {0.0f, "0.0"},      {0.05f, "0.1"},       {0.04f, "0.0"},   {1.25f, "1.3"},
      {2.5f, "2.5"},      {1024.0625f, "1024.1"}, {99.95f, "100.0"}, {-1.25f, "-1.3"},
      {16777216.0f, "16777220.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatOneDecimal(c.v), c.text) << c.v;
}
