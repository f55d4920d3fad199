// reliability [--kills N] [--damaged N] [--jobs J] [--seed S]: the long form of the save's
// reliability checks, run by scripts/reliability.sh (not by ./test). Prints the figures and
// exits 0 when there were no losses, no crashes and every damaged file was kept aside.
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "damaged_saves.h"
#include "tests/support/spawned_process.h"
#include "save_kills.h"

namespace fs = std::filesystem;
using namespace reliability;
using eng::test::runToEnd;

namespace {

// A sound save with some progress and its backup: paid sites, money in every wallet.
bool makeBaseSave(const fs::path& dir) {
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the runner opens it. It ends with `quit`, so the runner can finish by itself within the
  // time given below.
  std::ofstream(dir / "base.txt") << "frames 1\ncall GameController AgreementOn\nrun 1.2\n"
                                     "call GameController MoneyPlus 3000\ncall GameController OrePlus 500\n"
                                     "walk-to @Tree 6 2\nrun 3\nwalk-to Construction/Builder_Obmenik/Pad 30 1\n"
                                     "run 8\npause\nresume\nrun 1\nquit\n";
  const int status = runToEnd({HEADLESS_EXE, "--save", (dir / "base.db").string(), "--quiet"}, dir / "base.txt",
                              dir / "base.out", dir / "base.err", 120000);
  // The backup is required as well, because runDamagedVariants copies it beside each damaged save
  // and compares restored games with it.
  return status == 0 && fs::exists(dir / "base.db.backup");
}

// Report needs a default constructor and an add method. Each worker fills a report of its own and
// takes the lock only to merge it, so the work itself runs unguarded. Joining before the return
// keeps the locals captured by reference alive. The total's firstFailure comes from whichever
// failing worker merged first.
template <class Report, class Work>
Report inParallel(int jobs, Work work) {
  Report total;
  std::mutex m;
  std::vector<std::thread> threads;
  // j is captured by value because the loop goes on changing it while the threads start.
  for (int j = 0; j < jobs; ++j)
    threads.emplace_back([&, j] {
      Report r = work(j);
      std::lock_guard lock(m);
      total.add(r);
    });
  for (auto& t : threads) t.join();
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a killed runner closes its input under us
  int kills = 500, damaged = 10000, jobs = 4;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    // atoi gives 0 for text that is not a number, and a count of 0 skips that part of the checks.
    // jobs is held at 1 or more because the shares below divide by it.
    if (opt == "--kills") kills = std::atoi(argv[i + 1]);
    else if (opt == "--damaged") damaged = std::atoi(argv[i + 1]);
    else if (opt == "--jobs") jobs = std::max(1, std::atoi(argv[i + 1]));
    else if (opt == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    else {
      std::cerr << "usage: reliability [--kills N] [--damaged N] [--jobs J] [--seed S]\n";
      return 2;
    }
  }
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. The process id in the name keeps runs that go on at the same
  // time in separate directories.
  const fs::path work = fs::path(tmp && *tmp ? tmp : "/tmp") / ("reliability-" + std::to_string(getpid()));
  bool ok = true;

  if (kills > 0) {
    const KillReport k = inParallel<KillReport>(jobs, [&](int j) {
      // The remainder goes to the first workers: 10 kills over 4 jobs make shares of 3, 3, 2 and
      // 2.
      const int share = kills / jobs + (j < kills % jobs ? 1 : 0);
      // Each worker has its own directory, hence its own save, and its own seed: with seed 1,
      // worker 2 gets 1002.
      return runKills(HEADLESS_EXE, work / ("kills-" + std::to_string(j)), share, seed * 1000 + uint64_t(j));
    });
    std::cout << "kills: " << k.kills << " SIGKILLs at random moments of play (" << k.killedWhilePaused
              << " while paused), " << k.losses << " losses, " << k.crashes << " crashes, " << k.unsoundAfterKill
              << " saves or backups failing their check afterwards; played " << k.walks << " walks, " << k.purchases
              << " visits to buy, " << k.grants << " grants, " << k.pauses << " pauses (" << k.refusedCommands
              << " commands refused); the saves ended with " << k.sitesBuilt << " sites built, " << k.tilesOpened
              << " tiles opened, " << k.levelsBought << " upgrade levels bought\n";
    if (!k.firstFailure.empty()) std::cout << "  first failure: " << k.firstFailure << "\n";
    // The count is compared too, since a worker that cannot start the runner stops before its
    // share is done.
    ok = ok && k.losses == 0 && k.crashes == 0 && k.unsoundAfterKill == 0 && k.kills == kills;
  }

  if (damaged > 0) {
    // Made once, before the workers start, as they all copy from it. On failure the directory
    // stays, so base.err can be read.
    if (!makeBaseSave(work / "base")) {
      std::cout << "cannot make the base save (see " << (work / "base").string() << ")\n";
      return 1;
    }
    const DamageReport d = inParallel<DamageReport>(jobs, [&](int j) {
      // Worker j takes every jobs-th number from j on: 10 variants over 4 jobs give 0, 4, 8 to the
      // first and 3, 7 to the last, with no number run twice.
      return runDamagedVariants(HEADLESS_EXE, work / "base" / "base.db", work / ("damage-" + std::to_string(j)), j,
                                damaged, jobs);
    });
    std::cout << "damaged saves: " << d.variants << " variants, " << d.crashes << " crashes, " << d.losses
              << " losses, " << d.notKeptAside << " damaged files not kept aside; " << d.keptAside
              << " damaged files kept aside byte for byte, " << d.restored << " games restored from the backup, "
              << d.newGames << " new games (backup damaged too), " << d.usedAsSound
              << " variants that pass the full check played as they stand\n";
    for (const auto& [name, kind] : d.byKind)
      std::cout << "  " << name << ": " << kind.variants << " variants, " << kind.damaged << " kept aside as damaged, "
                << kind.asTheyStand << " played as they stand\n";
    if (!d.firstFailure.empty()) std::cout << "  first failure: " << d.firstFailure << "\n";
    ok = ok && d.losses == 0 && d.crashes == 0 && d.notKeptAside == 0 && d.variants == damaged;
  }
  std::error_code ec;
  // The error_code form does not throw, so a failed clean-up leaves the verdict as it is. After a
  // failure the files stay for a closer look.
  if (ok) fs::remove_all(work, ec);
  else std::cout << "files kept in " << work.string() << "\n";
  std::cout << (ok ? "reliability: all good\n" : "reliability: FAILED\n");
  return ok ? 0 : 1;
}
