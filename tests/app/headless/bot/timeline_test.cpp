/*
 * Checks a bot run's timeline in each form it is written: milestones go to the log, the CSV and
 * the table, plain samples to the CSV alone.
 */
#include "app/headless/bot/timeline.h"

#include <gtest/gtest.h>

#include <sstream>

using bot::Timeline;

// Seconds are rounded to tenths, so 61.26 gives 1:01.3, and a negative time is held at zero.
TEST(BotTimeline, ClockTextCountsMinutesPastAnHour) {
  EXPECT_EQ(bot::clockText(0), "0:00.0");
  EXPECT_EQ(bot::clockText(61.26), "1:01.3");
  EXPECT_EQ(bot::clockText(4000), "66:40.0");
  EXPECT_EQ(bot::clockText(-1), "0:00.0");
}

TEST(BotTimeline, PrintsEachMilestoneAndWritesTableAndCsvWithTheSamplesBetween) {
  Timeline t;
  std::ostringstream log;
  t.add({1.0, "Start", {0, 0, 0, 0}}, log);
  t.sample(31.04, {120, 0, 5, 0});
  t.add({75.5, "Washer", {30, 1, 2, 3}}, log);
  EXPECT_EQ(log.str(),
            "[bot] 0:01.0  Start  Money 0  Bitcoin 0  Ore 0  Efir 0\n"
            "[bot] 1:15.5  Washer  Money 30  Bitcoin 1  Ore 2  Efir 3\n");
  EXPECT_TRUE(t.has("Washer"));
  EXPECT_FALSE(t.has(""));
  std::ostringstream csv;
  t.writeCsv(csv);
  EXPECT_EQ(csv.str(), "t,stage,Money,Bitcoin,Ore,Efir\n1.0,Start,0,0,0,0\n31.0,,120,0,5,0\n75.5,Washer,30,1,2,3\n");
  std::ostringstream table;
  // The step is the time since the milestone before, 75.5 - 1.0 = 74.5 s or 1:14.5; the sample at
  // 31.04 gets no row.
  t.writeTable(table);
  EXPECT_EQ(table.str(),
            "stage    game time       step      Money    Bitcoin        Ore       Efir\n"
            "Start       0:01.0     0:01.0          0          0          0          0\n"
            "Washer      1:15.5     1:14.5         30          1          2          3\n");
}
