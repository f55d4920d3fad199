/*
 * Checks the text and table functions behind the upgrade rows by themselves, with no world or
 * store. The expected strings and numbers sit on both sides of each threshold, so a boundary moved
 * by one shows up here.
 */
#include <gtest/gtest.h>

#include "economy/upgrade_tables.h"
#include "economy/upgrade_text.h"

namespace {

using namespace game::upgrade;

TEST(UpgradeCostLabel, TextAndFontSizeAtTheThresholds) {
  struct Case {
    int32_t cost;
    const char* text;
    // costFontSize gives no size for costs up to 1000, and value_or(0) below turns that into this
    // 0.
    float size;  // 0: the scene's own size stays
  } cases[] = {
      {50, "50", 0},
      {1000, "1.0K", 0},
      {1001, "1.0K", 51},
      {10'000, "10.0K", 51},
      {10'001, "10.0K", 49},
      {100'000, "100.0K", 49},
      {100'001, "100.0K", 40},
      {999'999, "1000.0K", 40},
      {1'000'000, "1.0M", 40},
  };
  // Each size holds up to and including its upper bound: 10,000 still gets 51 and 10,001 gets 49.
  // The unit is picked before rounding, which is why 999,999 reads 1000.0K and not 1.0M.
  for (const Case& c : cases) {
    EXPECT_EQ(costText(c.cost), c.text) << c.cost;
    EXPECT_EQ(costFontSize(c.cost).value_or(0), c.size) << c.cost;
  }
}

// The current value alone picks the form for both numbers: 999 to 1000 stays plain, while 1000 to
// 1500 is in thousands.
TEST(UpgradeDescription, PlainOrThousandsWithTheNextValueInGreen) {
  EXPECT_EQ(descriptionText(800, 1200), "Increase from\n800 to <color=#00ff00ff>1200</color>");
  EXPECT_EQ(descriptionText(1000, 1500), "Increase from\n1.0K to <color=#00ff00ff>1.5K</color>");
  EXPECT_EQ(descriptionText(999, 1000), "Increase from\n999 to <color=#00ff00ff>1000</color>");
  EXPECT_EQ(descriptionText(2, 2.5f), "Increase from\n2 to <color=#00ff00ff>2.5</color>");
  EXPECT_EQ(levelText(1), "Level 1");
}

// At most seven significant digits are written, so 1234567 fits as it is and 12345678 is rounded
// into exponent form.
TEST(UpgradeDescription, GeneralNumberFormat) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {2, "2"},     {1.5f, "1.5"},     {0.1f, "0.1"},         {1200, "1200"},
      {-3.25f, "-3.25"}, {0, "0"},    {1234567, "1234567"},  {12345678, "1.234568E+07"},
      {0.00001f, "1E-05"}, {1.05f, "1.05"},
  };
  for (const Case& c : cases) EXPECT_EQ(generalNumber(c.value), c.text) << c.value;
}

TEST(UpgradeTables, EntriesPastTheEndGrowByTheLastStep) {
  const std::vector<int32_t> costs{0, 10, 25, 45};
  EXPECT_EQ(tableEntry(costs, 1), 10);
  EXPECT_EQ(tableEntry(costs, 3), 45);
  // One entry past the end is 45 + 20, and three past it are 45 + 3 * 20 = 105.
  EXPECT_EQ(tableEntry(costs, 4), 65);
  EXPECT_EQ(tableEntry(costs, 6), 105);
  EXPECT_EQ(lastStep(costs), 20);
  const std::vector<float> values{0, 1.5f, 2.0f};
  EXPECT_EQ(tableEntry(values, 3), 2.5f);
  // A negative level or an empty table gives 0, and a table with a single entry has no step to
  // grow by.
  EXPECT_EQ(tableEntry(values, -1), 0);
  EXPECT_EQ(tableEntry(std::vector<float>{}, 2), 0);
  EXPECT_EQ(lastStep(std::vector<int32_t>{7}), 0);
  // Far past the end the cost stops at the 32-bit limit instead of wrapping.
  EXPECT_EQ(tableEntry(std::vector<int32_t>{0, 1'000'000'000, 2'000'000'000}, 9), INT32_MAX);
}

TEST(UpgradeTables, ElevenNamedRowsWithTheirTemplates) {
  ASSERT_EQ(kRowKinds.size(), 11u);
  struct Case {
    const char* name;
    int templateRow;
    int32_t factor;
  } cases[] = {
      {"Player Axe Force", kOwnTables, 1},        {"Money Magnet", kOwnTables, 1},
      {"Washer Speed", kOwnTables, 1},            {"Washer Stock", kOwnTables, 1},
      {"Bitcoin Farm Speed", 2, 2},               {"Bitcoin Farm Stock", 3, 2},
      {"Diamond Collector Speed", 2, 1},          {"Diamond Collector Stock", 3, 1},
      {"Etcoin Farm Speed", 2, 2},                {"Etcoin Farm Stock", 3, 2},
      {"Player Pick Force", 0, 1},
  };
  // templateRow is the row whose tables are copied and costFactor multiplies the copied costs, so
  // rows with kOwnTables keep a factor of 1.
  for (const Case& c : cases) {
    const RowKind* k = rowKind(c.name);
    ASSERT_NE(k, nullptr) << c.name;
    EXPECT_EQ(k->templateRow, c.templateRow) << c.name;
    EXPECT_EQ(k->costFactor, c.factor) << c.name;
  }
  // Names are matched with their case, and an unknown one gives null.
  EXPECT_EQ(rowKind("Washer speed"), nullptr);
}

}  // namespace
