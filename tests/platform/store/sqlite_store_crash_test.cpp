// The game killed at any moment: what a commit returned for is kept, nothing else is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/store/sqlite_store.h"
#include "tests/platform/store/child_process.h"
#include "tests/platform/store/raw_sqlite.h"
#include "tests/platform/store/scratch_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A child process that plays the game against the save; it talks back through a pipe and
// never returns into the test framework.
class Child {
 public:
  template <typename Body>
  explicit Child(Body body) {
    int fds[2];
    if (pipe(fds) != 0) {
      ADD_FAILURE() << "pipe failed";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      int code = body(fds[1]);
      _exit(code);
    }
    close(fds[1]);
    reports_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) kill();
    if (reports_ >= 0) close(reports_);
  }

  // The next number the child reported; false once it has closed its end.
  bool read(int32_t& value) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
      ssize_t n = ::read(reports_, bytes + got, sizeof value - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

  // SIGKILL, then the child's wait status.
  int kill() {
    ::kill(pid_, SIGKILL);
    return wait();
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
};

void report(int fd, int32_t value) {
  ssize_t n = write(fd, &value, sizeof value);
  if (n != static_cast<ssize_t>(sizeof value)) _exit(3);
}

// Each frame writes keys that must agree: "frame", "frame_x7" and one new key per frame.
constexpr int32_t kConsistencyFactor = 7;

int playFramesUntilKilled(const fs::path& file, int reportFd) {
  Log quiet;
  auto opened = SqliteStore::open(file, quiet);
  if (!opened) return 2;
  SqliteStore& store = **opened;
  for (int32_t frame = store.getInt("frame") + 1;; ++frame) {
    store.setInt("frame", frame);
    store.setInt("frame_x7", frame * kConsistencyFactor);
    store.setFloat("frame_half", static_cast<float>(frame) * 0.5f);
    store.setInt("Prefs_Build_Unlock_" + std::to_string(frame), 1);
    store.commitFrame();
    if (store.commitFailing()) return 4;
    report(reportFd, frame);
  }
}

TEST(SqliteStoreCrash, EveryReportedFrameSurvivesSigkill) {
  test::ScratchDir dir;
  const fs::path file = dir / "save.db";
  int32_t lastReported = 0;
  // The same save through several crashes, each at a different point.
  for (int framesBeforeKill : {30, 250, 700}) {
    SCOPED_TRACE(framesBeforeKill);
    {
      Child child([&](int fd) { return playFramesUntilKilled(file, fd); });
      int32_t frame = 0;
      for (int seen = 0; seen < framesBeforeKill && child.read(frame); ++seen) lastReported = frame;
      int status = child.kill();
      while (child.read(frame)) lastReported = frame;  // reports already in the pipe count
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the child stopped by itself, status " << status;
    }
    ASSERT_EQ(test::quickCheck(file), "ok");

    Log log;
    auto opened = SqliteStore::open(file, log);
    ASSERT_TRUE(opened) << opened.error();
    SqliteStore& store = **opened;
    EXPECT_FALSE(store.recoveredFromDamage());
    const int32_t saved = store.getInt("frame");
    // The kill may land after a commit but before its report, never before a report.
    EXPECT_GE(saved, lastReported);
    EXPECT_LE(saved, lastReported + 1);
    EXPECT_EQ(store.getInt("frame_x7"), saved * kConsistencyFactor) << "a frame is saved whole";
    EXPECT_EQ(store.getFloat("frame_half"), static_cast<float>(saved) * 0.5f);
    int32_t missing = 0;
    for (int32_t f = 1; f <= saved; ++f) missing += store.hasKey("Prefs_Build_Unlock_" + std::to_string(f)) ? 0 : 1;
    EXPECT_EQ(missing, 0);
    EXPECT_FALSE(store.hasKey("Prefs_Build_Unlock_" + std::to_string(saved + 1)));
    lastReported = saved;
  }
}

TEST(SqliteStoreCrash, WritesAfterTheLastCommitDieWithTheProcess) {
  test::ScratchDir dir;
  const fs::path file = dir / "save.db";
  {
    Child child([&](int fd) {
      Log quiet;
      auto opened = SqliteStore::open(file, quiet);
      if (!opened) return 2;
      (*opened)->setInt("MoneyInt", 1);
      (*opened)->commitFrame();
      (*opened)->setInt("MoneyInt", 2);
      (*opened)->setInt("OreInt", 5);
      report(fd, 1);
      for (;;) pause();
    });
    int32_t ready = 0;
    ASSERT_TRUE(child.read(ready));
    child.kill();
  }
  Log log;
  auto opened = SqliteStore::open(file, log);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ((*opened)->getInt("MoneyInt"), 1);
  EXPECT_FALSE((*opened)->hasKey("OreInt"));
}

// A write that fails (here: the file may not grow, as on a full disk) loses nothing: the
// keys stay pending and the next commit after the disk has room writes them.
TEST(SqliteStoreCrash, AFailedCommitKeepsItsKeysForTheNextOne) {
  test::ScratchDir dir;
  const fs::path file = dir / "save.db";
  constexpr int kKeys = 400;
  // The child checks in order and exits with the number of the first check that failed.
  Child child([&](int) {
    Log log;
    LogCapture logged(log);
    auto opened = SqliteStore::open(file, log);
    if (!opened) return 10;
    SqliteStore& store = **opened;
    store.setInt("MoneyInt", 1);
    store.commitFrame();
    if (store.commitFailing()) return 11;

    signal(SIGXFSZ, SIG_IGN);
    rlimit limits{};
    getrlimit(RLIMIT_FSIZE, &limits);
    rlimit tight = limits;
    tight.rlim_cur = fs::file_size(file.string() + "-wal");
    if (setrlimit(RLIMIT_FSIZE, &tight) != 0) return 12;
    for (int i = 0; i < kKeys; ++i) store.setInt("Upgrade_Cost_" + std::to_string(i) + std::string(40, 'x'), i);
    store.commitFrame();
    if (!store.commitFailing()) return 13;
    if (store.pendingKeys() != kKeys) return 14;
    if (!logged.contains("cannot write")) return 15;
    store.setInt("MoneyInt", 2);
    store.commitFrame();  // still failing: logged once, not every frame
    size_t cannotWrite = 0;
    for (const auto& e : logged.entries()) cannotWrite += e.message.find("cannot write") != std::string::npos;
    if (cannotWrite != 1) return 16;

    if (setrlimit(RLIMIT_FSIZE, &limits) != 0) return 17;
    store.commitFrame();
    if (store.commitFailing() || store.pendingKeys() != 0) return 18;
    if (!logged.contains("works again")) return 19;
    _exit(0);  // leave the result in the WAL, as a crash would
  });
  int status = child.wait();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  ASSERT_EQ(WEXITSTATUS(status), 0) << "first failed check in the child";

  EXPECT_EQ(test::quickCheck(file), "ok");
  Log log;
  auto opened = SqliteStore::open(file, log);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ((*opened)->getInt("MoneyInt"), 2);
  for (int i = 0; i < kKeys; ++i)
    ASSERT_EQ((*opened)->getInt("Upgrade_Cost_" + std::to_string(i) + std::string(40, 'x'), -1), i);
}

// The same on a real full disk: a small file system of its own, filled to the last block.
TEST(SqliteStoreCrash, OnAFullDiskTheCommitFailsWithItsCauseAndTheNextOneWritesItAll) {
  test::ScratchDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  const fs::path file = disk / "save.db";
  constexpr int kKeys = 300;
  const int code = test::runInChild([&] {
    if (!test::mountScratchFileSystem(disk, "size=256k")) return test::kChildSkipped;
    Log log;
    auto opened = SqliteStore::open(file, log);
    if (!opened) return 10;
    SqliteStore& store = **opened;
    store.setInt("MoneyInt", 54);
    store.save();
    if (store.commitFailing()) return 11;
    // Fill what is left of the disk.
    const fs::path filler = disk / "filler";
    {
      std::ofstream out(filler, std::ios::binary);
      const std::string block(4096, 'x');
      while (out.write(block.data(), std::streamsize(block.size()))) {
      }
    }
    for (int i = 0; i < kKeys; ++i) store.setInt("Upgrade_Cost_" + std::to_string(i) + std::string(40, 'x'), i);
    store.setInt("MoneyInt", 110);
    store.commitFrame();
    if (!store.commitFailing()) return 12;
    if (store.commitError().find("full") == std::string::npos) return 13;
    if (store.pendingKeys() != kKeys + 1) return 14;
    fs::remove(filler);
    store.save();
    if (store.commitFailing() || store.pendingKeys() != 0) return 15;
    opened->reset();
    auto again = SqliteStore::open(file, log);
    if (!again || (*again)->recoveredFromDamage()) return 16;
    if ((*again)->getInt("MoneyInt") != 110) return 17;
    for (int i = 0; i < kKeys; ++i)
      if ((*again)->getInt("Upgrade_Cost_" + std::to_string(i) + std::string(40, 'x'), -1) != i) return 18;
    return 0;
  });
  if (code == test::kChildSkipped) GTEST_SKIP() << "no file system of our own here (needs root)";
  ASSERT_EQ(code, 0) << "first failed check in the child";
}

}  // namespace
}  // namespace eng
