// The bot on the main scene, a few game minutes at a time.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless/run_headless.h"
#include "tests/support/scratch_dir.h"

namespace {

// What one run leaves behind, kept as whole texts so that two runs can be compared exactly.
struct BotRun {
  int exitCode = -1;
  std::string log;  // standard error: milestones and the table
  std::string csv;
};

BotRun playBot(double minutes, uint64_t seed, const std::filesystem::path& csvPath) {
  headless::HeadlessOptions o;
  o.bot = true;
  o.botMinutes = minutes;
  o.seed = seed;
  o.timeline = csvPath.string();
  // Empty: the bot plays by itself and needs no script.
  std::istringstream in;
  std::ostringstream out, err;
  BotRun r;
  r.exitCode = headless::runHeadless(o, in, out, err);
  r.log = err.str();
  std::ifstream csv(csvPath);
  std::stringstream text;
  // If the timeline could not be written this adds nothing, so csv stays empty and the exit code
  // and log still come back.
  text << csv.rdbuf();
  r.csv = text.str();
  return r;
}

}  // namespace

TEST(BotRun, TheSameSeedPlaysTheSameTimelineAndTheWalletsGrow) {
  testsupport::ScratchDir dir("bot-run");
  const BotRun a = playBot(4, 11, dir.path() / "a.csv");
  const BotRun b = playBot(4, 11, dir.path() / "b.csv");
  // A difference here or in the log would mean that play depends on something besides the seed and
  // the minutes.
  EXPECT_EQ(a.csv, b.csv);
  EXPECT_EQ(a.log, b.log);
  ASSERT_TRUE(a.csv.starts_with("t,stage,Money,Bitcoin,Ore,Efir\n")) << a.csv;
  EXPECT_NE(a.log.find("[bot] 0:01.0  Start"), std::string::npos) << a.log;
  EXPECT_NE(a.log.find("  game time  "), std::string::npos) << a.log;
  // Something was earned: the last sample is not all zeros.
  const std::string last = a.csv.substr(a.csv.rfind('\n', a.csv.size() - 2) + 1);
  // last is the final line; its search starts at size - 2 to step over the newline that ends the
  // text. From the first comma on, a sample with no stage and empty wallets reads ",,0,0,0,0".
  EXPECT_NE(last.substr(last.find(',')), ",,0,0,0,0\n") << a.csv;
}

TEST(BotRun, AnUnwritableTimelineFailsTheRun) {
  testsupport::ScratchDir dir("bot-run-bad");
  // The folder does not exist, so the file cannot be created.
  const BotRun r = playBot(0.1, 11, dir.path() / "no-such-folder" / "t.csv");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.log.find("cannot write the timeline"), std::string::npos) << r.log;
}
