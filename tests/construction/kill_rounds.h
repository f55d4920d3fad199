#pragma once
// Pays build sites and tiles, exchanges money into bitcoin and diamonds into etcoin and
// collects from two producers in a headless runner that is killed (SIGKILL) at random
// moments, restarting on the same save each time, and checks after every restart that no
// amount was made or lost: for every currency, wallet + what is in the air + what the
// targets hold (price less the remaining count, taken as 0 below 0) + what the producers
// hold stays what it was, to the unit, but for whole exchange ticks (2 of one currency for
// 1 of the other), and a finished target stays finished with its counts untouched.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

namespace killtest {

struct Options {
  std::filesystem::path headless;  // the runner executable
  std::filesystem::path scene;     // a scene with sites, tiles and the token spawner
  std::filesystem::path workDir;   // the save and the runner's logs go here
  int rounds = 20;
  uint64_t seed = 1;
};

struct Report {
  int rounds = 0;          // kills (and restarts) done
  int killedMidRun = 0;    // kills that came before the runner ended by itself
  int conserved = 0;       // restarts after which every currency added up
  int violations = 0;      // currencies that did not, and targets finished twice
  int exchanged = 0;       // exchange pairs that had moved something by the kill
  int collected = 0;       // rounds whose producers had paid out by the kill
  std::string firstFailure;
  bool ok() const { return violations == 0 && rounds > 0 && conserved == rounds; }
};

Report runKillRounds(const Options& options, std::ostream& log);

}  // namespace killtest
