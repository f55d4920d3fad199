// kill_conservation ROUNDS [SEED]: pays build sites and tiles in the headless runner,
// kills it with SIGKILL at random moments and checks after every restart that every
// currency still adds up. Exits 0 when every restart did.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "kill_rounds.h"

int main(int argc, char** argv) {
  killtest::Options o;
  o.headless = HEADLESS_EXE;
  o.scene = KILL_SCENE;
  o.rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  o.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  o.workDir = std::filesystem::temp_directory_path() / ("kill-conservation-" + std::to_string(getpid()));
  if (o.rounds < 1) {
    std::cerr << "usage: kill_conservation ROUNDS [SEED]\n";
    return 2;
  }
  const killtest::Report r = killtest::runKillRounds(o, std::cout);
  std::filesystem::remove_all(o.workDir);
  if (!r.ok()) std::cout << "first failure: " << r.firstFailure << "\n";
  return r.ok() ? 0 : 1;
}
