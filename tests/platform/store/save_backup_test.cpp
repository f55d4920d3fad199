// The last good save kept beside the current one, and put back when the save is damaged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/store/save_backup.h"
#include "platform/store/sqlite_store.h"
#include "tests/platform/store/raw_sqlite.h"
#include "tests/platform/store/scratch_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kSecondJanuary2024 = 1704164645;  // 2024-01-02 03:04:05 UTC
constexpr const char* kKeptName = "save.db.damaged-20240102-030405";

// A value as the file holds it, read without a store (which would change the file).
int64_t storedInt(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  int64_t value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

class SaveBackupTest : public ::testing::Test {
 protected:
  SqliteStoreOptions options() const {
    SqliteStoreOptions o;
    o.wallClock = [] { return kSecondJanuary2024; };
    o.steadyClock = [this] { return std::chrono::steady_clock::time_point(now_); };
    return o;
  }

  std::unique_ptr<SqliteStore> open() {
    auto opened = SqliteStore::open(file_, log_, options());
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(*opened) : nullptr;
  }

  // A save holding Money `money`, paused once (which writes the backup), then closed.
  void savePaused(int32_t money) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    store->setInt("MoneyInt", money);
    store->setFloat("Passive_Value_0", 2.5f);
    store->save();
  }

  static void damage(const fs::path& p) { test::writeBytes(p, std::string(3000, 'x')); }

  test::ScratchDir dir_;
  fs::path file_ = dir_ / "save.db";
  fs::path backup_ = dir_ / "save.db.backup";
  Log log_;
  LogCapture logged_{log_};
  std::chrono::steady_clock::duration now_{};
};

TEST_F(SaveBackupTest, EveryPauseWritesAWholeSelfContainedBackup) {
  savePaused(110);
  ASSERT_TRUE(fs::is_regular_file(backup_));
  EXPECT_EQ(test::quickCheck(backup_), "ok");
  for (const char* side : {"-wal", "-shm", "-journal", ".new", ".new-journal"})
    EXPECT_FALSE(fs::exists(fs::path(backup_.string() + side))) << side;

  // The backup is a save in its own right, holding what the pause saved.
  auto copy = SqliteStore::open(backup_, log_);
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ((*copy)->getInt("MoneyInt"), 110);
  EXPECT_EQ((*copy)->getFloat("Passive_Value_0"), 2.5f);
}

TEST_F(SaveBackupTest, ADamagedSaveIsKeptAsideAndItsBackupRestored) {
  savePaused(110);
  {
    auto later = open();  // played on after the pause, then killed: the commit is not in the backup
    later->setInt("MoneyInt", 140);
    later->commitFrame();
  }
  const std::string backupBytes = test::readBytes(backup_);
  damage(file_);

  auto store = open();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->recoveredFromDamage());
  EXPECT_EQ(store->keptAsidePath(), dir_ / kKeptName);
  EXPECT_EQ(test::readBytes(dir_ / kKeptName), std::string(3000, 'x'));
  ASSERT_TRUE(store->restoredBackup());
  EXPECT_EQ(store->restoredBackup()->backup, backup_);
  EXPECT_NEAR(double(store->restoredBackup()->madeAt), double(std::time(nullptr)), 120.0);
  EXPECT_EQ(store->getInt("MoneyInt"), 110);
  EXPECT_EQ(store->getFloat("Passive_Value_0"), 2.5f);
  EXPECT_TRUE(test::readBytes(backup_) == backupBytes) << "the backup itself stays as it was";
  EXPECT_TRUE(logged_.contains("restored from its backup"));

  // The restored save is an ordinary one from now on.
  store->setInt("MoneyInt", 120);
  store.reset();
  auto again = open();
  EXPECT_FALSE(again->recoveredFromDamage());
  EXPECT_EQ(again->getInt("MoneyInt"), 120);
}

TEST_F(SaveBackupTest, ADamagedBackupIsKeptAsideTooAndANewGameStarts) {
  savePaused(110);
  damage(file_);
  test::writeBytes(backup_, "not a save either");

  auto store = open();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->recoveredFromDamage());
  EXPECT_FALSE(store->restoredBackup());
  EXPECT_TRUE(store->entries().empty());
  EXPECT_EQ(test::readBytes(dir_ / kKeptName), std::string(3000, 'x'));
  EXPECT_EQ(test::readBytes(dir_ / "save.db.backup.damaged-20240102-030405"), "not a save either");
  EXPECT_FALSE(fs::exists(backup_));
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(SaveBackupTest, WithoutABackupADamagedSaveStartsANewGame) {
  damage(file_);
  auto store = open();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->recoveredFromDamage());
  EXPECT_FALSE(store->restoredBackup());
  EXPECT_TRUE(store->entries().empty());
}

TEST_F(SaveBackupTest, PlayRefreshesTheBackupOnceAnIntervalHasPassed) {
  auto store = open();
  store->setInt("MoneyInt", 1);
  store->commitFrame();
  EXPECT_FALSE(fs::exists(backup_)) << "not yet due";

  now_ += std::chrono::seconds(181);
  store->setInt("MoneyInt", 2);
  store->commitFrame();
  ASSERT_TRUE(fs::exists(backup_));
  EXPECT_EQ(test::quickCheck(backup_), "ok");

  now_ += std::chrono::seconds(10);
  store->setInt("MoneyInt", 3);
  store->commitFrame();
  store.reset();
  auto copy = SqliteStore::open(backup_, log_);
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ((*copy)->getInt("MoneyInt"), 2) << "ten seconds later is not due again";
}

// A child pauses over and over (each pause rewrites the backup) and reports each Money it
// paused with; it is killed at a random moment, mostly while a backup is being written.
TEST_F(SaveBackupTest, AKillWhileTheBackupIsWrittenLeavesAWholeOne) {
  std::mt19937 rng(19);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Log quiet;
      auto opened = SqliteStore::open(file_, quiet);
      if (!opened) _exit(2);
      for (int32_t money = (*opened)->getInt("MoneyInt") + 1;; ++money) {
        (*opened)->setInt("MoneyInt", money);
        for (int k = 0; k < 200; ++k) (*opened)->setInt("Upgrade_Level_" + std::to_string(k), money);
        (*opened)->save();
        if (write(fds[1], &money, sizeof money) != sizeof money) _exit(3);
      }
    }
    close(fds[1]);
    usleep(std::uniform_int_distribution<useconds_t>(2000, 40000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    int32_t lastPaused = 0, money = 0;
    while (read(fds[0], &money, sizeof money) == sizeof money) lastPaused = money;
    close(fds[0]);
    if (lastPaused == 0) continue;  // killed before its first pause ended

    // The backup holds the last pause the child lived to report, or the one after it.
    ASSERT_EQ(test::quickCheck(backup_), "ok");
    const int64_t backedUp = storedInt(backup_, "MoneyInt");
    EXPECT_TRUE(backedUp == lastPaused || backedUp == lastPaused + 1) << backedUp << " against " << lastPaused;
    EXPECT_EQ(storedInt(backup_, "Upgrade_Level_199"), backedUp);
  }
}

}  // namespace
}  // namespace eng
