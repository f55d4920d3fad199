/*
 * Runs twenty kill rounds from a fixed seed in a work directory of its own and expects every
 * restart to add up. The floors on mid-run kills, exchanges and collections stop a run in which
 * nothing happened from passing.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "kill_rounds.h"

TEST(KillConservation, TwentyKillsWhilePayingLoseAndMakeNothing) {
  killtest::Options o;
  o.headless = HEADLESS_EXE;
  o.scene = KILL_SCENE;
  o.rounds = 20;
  o.seed = 12;
  const char* tmp = std::getenv("GAME_TEST_TMP");
  o.workDir = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) / "kill-conservation";
  std::ostringstream log;
  const killtest::Report r = killtest::runKillRounds(o, log);
  EXPECT_EQ(r.rounds, 20) << log.str();
  EXPECT_EQ(r.conserved, 20) << log.str();
  EXPECT_EQ(r.violations, 0) << r.firstFailure << "\n" << log.str();
  EXPECT_GE(r.killedMidRun, 10) << "most kills come while the runner is paying\n" << log.str();
  EXPECT_GT(r.exchanged, 0) << log.str();
  EXPECT_GT(r.collected, 0) << log.str();
}
