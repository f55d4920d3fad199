// Two copies of the game started at once on one save: exactly one plays, the other is
// told the save is in use, whether the save is good or damaged. The race is real: two
// processes released together, many times over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <utility>

#include "platform/store/sqlite_store.h"
#include "tests/platform/store/child_process.h"
#include "tests/platform/store/raw_sqlite.h"
#include "tests/platform/store/scratch_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int kTrials = 40;  // the old race showed in one start of five to seven

enum Outcome : char { kPlayed = 'P', kPlayedAfterDamage = 'D', kInUse = 'U', kOtherError = 'E' };

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) read = fds[0], write = fds[1];
  }
  void closeRead() { close(std::exchange(read, -1)); }
  void closeWrite() { close(std::exchange(write, -1)); }
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
};

// One copy: waits for the start, opens the save, reports how it went and, when it plays,
// holds the save until the test lets go.
int copyOfTheGame(const fs::path& file, Pipe& start, Pipe& results, Pipe& release) {
  start.closeWrite();
  results.closeRead();
  release.closeWrite();
  char go = 0;
  if (::read(start.read, &go, 1) != 1) return 2;
  Log quiet;
  SqliteStoreOptions options;
  options.busyTimeoutMs = 50;
  auto opened = SqliteStore::open(file, quiet, options);
  char outcome = kOtherError;
  if (opened)
    outcome = (*opened)->recoveredFromDamage() ? kPlayedAfterDamage : kPlayed;
  else if (opened.error().find("in use") != std::string::npos)
    outcome = kInUse;
  if (::write(results.write, &outcome, 1) != 1) return 3;
  if (opened) {
    (*opened)->setInt("MoneyInt", 1);
    (*opened)->commitFrame();
    char done = 0;
    while (::read(release.read, &done, 1) > 0) {
    }
  }
  return 0;
}

// Starts two copies at the same moment and answers their outcomes, sorted.
std::string raceTwoCopies(const fs::path& file) {
  Pipe start, results, release;
  pid_t a = test::startChild([&] { return copyOfTheGame(file, start, results, release); });
  pid_t b = test::startChild([&] { return copyOfTheGame(file, start, results, release); });
  start.closeRead();
  results.closeWrite();
  release.closeRead();
  const char go[2] = {1, 1};
  EXPECT_EQ(::write(start.write, go, 2), 2);
  std::string outcomes(2, '?');
  for (char& o : outcomes) EXPECT_EQ(::read(results.read, &o, 1), 1);
  release.closeWrite();  // the one that plays may quit now
  EXPECT_EQ(test::waitForChild(a), 0);
  EXPECT_EQ(test::waitForChild(b), 0);
  std::sort(outcomes.begin(), outcomes.end());
  return outcomes;
}

int damagedCopies(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder)) n += e.path().filename().string().find(".damaged-") != std::string::npos;
  return n;
}

TEST(SaveLockRace, OfTwoCopiesStartedTogetherOnAGoodSaveExactlyOnePlays) {
  test::ScratchDir dir;
  const fs::path file = dir / "save.db";
  {
    Log log;
    auto opened = SqliteStore::open(file, log);
    ASSERT_TRUE(opened) << opened.error();
    (*opened)->setInt("MoneyInt", 1);
  }
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    ASSERT_EQ(raceTwoCopies(file), std::string({kPlayed, kInUse}));
  }
  EXPECT_EQ(damagedCopies(dir.path()), 0);
}

TEST(SaveLockRace, OfTwoCopiesStartedTogetherOnADamagedSaveExactlyOnePlaysAndOneCopyIsKeptAside) {
  std::mt19937 rng(3);
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    test::ScratchDir dir;
    const fs::path file = dir / "save.db";
    std::string damaged(8192, '\0');
    for (auto& c : damaged) c = static_cast<char>(rng());
    test::writeBytes(file, damaged);

    ASSERT_EQ(raceTwoCopies(file), std::string({kPlayedAfterDamage, kInUse}));
    ASSERT_EQ(damagedCopies(dir.path()), 1) << "only the damaged save is kept aside, never the new one";
    EXPECT_EQ(test::quickCheck(file), "ok");
    for (const auto& e : fs::directory_iterator(dir.path())) {
      if (e.path().filename().string().find(".damaged-") != std::string::npos) {
        EXPECT_TRUE(test::readBytes(e.path()) == damaged) << "kept as it was found";
      }
    }
  }
}

}  // namespace
}  // namespace eng
