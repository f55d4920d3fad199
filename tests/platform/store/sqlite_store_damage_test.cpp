// Saves that cannot be used are kept aside, never overwritten, and the game starts anew.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "platform/store/sqlite_store.h"
#include "tests/platform/store/raw_sqlite.h"
#include "tests/platform/store/scratch_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kSecondJanuary2024 = 1704164645;  // 2024-01-02 03:04:05 UTC
constexpr const char* kKeptName = "save.db.damaged-20240102-030405";
constexpr size_t kPage = 4096;  // SQLite's default page size

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (auto& b : bytes) b = static_cast<char>(rng());
  return bytes;
}

class DamagedSaveTest : public ::testing::Test {
 public:  // the table of damage below reaches in
  SqliteStoreOptions fixedClock() const {
    SqliteStoreOptions options;
    options.wallClock = [] { return kSecondJanuary2024; };
    return options;
  }

  // A real save of several pages, closed.
  void writeRealSave(int keys = 1500) {
    auto opened = SqliteStore::open(file_, log_);
    ASSERT_TRUE(opened) << opened.error();
    for (int i = 0; i < keys; ++i) (*opened)->setInt("Upgrade_Level_" + std::to_string(i), i);
  }

  // Opens a damaged save and checks the promises every kind of damage shares.
  std::unique_ptr<SqliteStore> openDamaged(const std::string& keptName) {
    auto opened = SqliteStore::open(file_, log_, fixedClock());
    EXPECT_TRUE(opened) << opened.error();
    if (!opened) return nullptr;
    auto& store = **opened;
    EXPECT_TRUE(store.recoveredFromDamage());
    EXPECT_EQ(store.keptAsidePath(), file_.parent_path() / keptName);
    EXPECT_FALSE(store.damageReason().empty());
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(logged_.contains(file_.string()));
    EXPECT_TRUE(logged_.contains(store.keptAsidePath().string()));
    return opened ? std::move(*opened) : nullptr;
  }

  test::ScratchDir dir_;
  fs::path file_ = dir_ / "save.db";
  Log log_;
  LogCapture logged_{log_};
};

TEST_F(DamagedSaveTest, EachKindOfDamageIsKeptAsideAndANewSaveStarts) {
  struct Case {
    const char* what;
    std::function<void(DamagedSaveTest&)> damage;
  } cases[] = {
      {"truncated", [](DamagedSaveTest& t) {
         t.writeRealSave();
         ASSERT_GT(fs::file_size(t.file_), 4 * kPage);
         fs::resize_file(t.file_, fs::file_size(t.file_) * 2 / 5);
       }},
      {"random bytes", [](DamagedSaveTest& t) { test::writeBytes(t.file_, randomBytes(3 * kPage, 7)); }},
      {"short text", [](DamagedSaveTest& t) { test::writeBytes(t.file_, "not a save\n"); }},
      {"header overwritten", [](DamagedSaveTest& t) {
         t.writeRealSave();
         std::string bytes = test::readBytes(t.file_);
         bytes.replace(0, 16, "IdleGroveSave!!!");
         test::writeBytes(t.file_, bytes);
       }},
      // The header is fine, so opening and even reading the schema may work: only the
      // check finds this one.
      {"a table page overwritten", [](DamagedSaveTest& t) {
         t.writeRealSave();
         std::string bytes = test::readBytes(t.file_);
         ASSERT_GT(bytes.size(), 4 * kPage);
         bytes.replace(2 * kPage, kPage, randomBytes(kPage, 11));
         test::writeBytes(t.file_, bytes);
       }},
      // Passes quick_check: only the full check sees the keys out of order. Used as it
      // was, the key read as missing and a later write added a second one.
      {"a key's bytes changed so that the keys are out of order", [](DamagedSaveTest& t) {
         {
           auto opened = SqliteStore::open(t.file_, t.log_);
           ASSERT_TRUE(opened) << opened.error();
           for (const char* key : {"BitcoinInt", "EfirInt", "MoneyInt", "OreInt"}) (*opened)->setInt(key, 3);
         }
         std::string bytes = test::readBytes(t.file_);
         const size_t at = bytes.find("EfirInt");
         ASSERT_NE(at, std::string::npos);
         bytes[at] = 'Z';
         test::writeBytes(t.file_, bytes);
         ASSERT_EQ(test::quickCheck(t.file_), "ok");
       }},
      // Passes the check; must be kept as it was, not switched to WAL or given our table.
      {"a database with a settings table of other columns", [](DamagedSaveTest& t) {
         ASSERT_EQ(test::execSql(t.file_, "CREATE TABLE settings(a, b); INSERT INTO settings VALUES(1, 2);"), "");
       }},
      {"a settings table without our key", [](DamagedSaveTest& t) {
         ASSERT_EQ(test::execSql(t.file_, "CREATE TABLE settings(key, type, value); INSERT INTO settings VALUES('a', 'int', 1);"), "");
       }},
      {"a database with other tables", [](DamagedSaveTest& t) {
         ASSERT_EQ(test::execSql(t.file_, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 2);"), "");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDir caseDir;
    file_ = caseDir / "save.db";
    logged_.take();
    c.damage(*this);
    if (HasFatalFailure()) return;
    const std::string damagedBytes = test::readBytes(file_);

    auto store = openDamaged(kKeptName);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(test::readBytes(caseDir / kKeptName) == damagedBytes) << "kept aside exactly as found";

    // The new save works and the next launch is an ordinary one.
    store->setInt("MoneyInt", 3);
    store.reset();
    EXPECT_EQ(test::quickCheck(file_), "ok");
    auto again = SqliteStore::open(file_, log_, fixedClock());
    ASSERT_TRUE(again) << again.error();
    EXPECT_FALSE((*again)->recoveredFromDamage());
    EXPECT_EQ((*again)->getInt("MoneyInt"), 3);
  }
}

TEST_F(DamagedSaveTest, KeptAsideFilesAreNeverOverwritten) {
  // Taken already: the plain name, and a side file of the "-2" name.
  test::writeBytes(dir_ / kKeptName, "older damaged save");
  test::writeBytes(dir_ / (std::string(kKeptName) + "-2-wal"), "older wal");

  test::writeBytes(file_, randomBytes(kPage, 1));
  { auto store = openDamaged(std::string(kKeptName) + "-3"); }
  test::writeBytes(file_, randomBytes(kPage, 2));
  { auto store = openDamaged(std::string(kKeptName) + "-4"); }

  EXPECT_EQ(test::readBytes(dir_ / kKeptName), "older damaged save");
  EXPECT_EQ(test::readBytes(dir_ / (std::string(kKeptName) + "-2-wal")), "older wal");
  EXPECT_FALSE(fs::exists(dir_ / (std::string(kKeptName) + "-2")));
  EXPECT_TRUE(test::readBytes(dir_ / (std::string(kKeptName) + "-3")) == randomBytes(kPage, 1));
  EXPECT_TRUE(test::readBytes(dir_ / (std::string(kKeptName) + "-4")) == randomBytes(kPage, 2));
}

// A WAL holds committed frames not yet in the main file. Left beside a fresh save it would
// be lost (SQLite drops a WAL next to an empty file), so it goes along with its file.
TEST_F(DamagedSaveTest, TheWalOfADamagedSaveIsKeptBesideIt) {
  writeRealSave();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log quiet;
    auto opened = SqliteStore::open(file_, quiet);
    if (!opened) _exit(2);
    (*opened)->setInt("MoneyInt", 77);
    (*opened)->commitFrame();
    _exit(0);  // ends without closing: the commit stays in the WAL
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const fs::path wal = dir_ / "save.db-wal";
  ASSERT_TRUE(fs::exists(wal));
  const std::string walBytes = test::readBytes(wal);

  // Every page but the first overwritten: whatever the WAL holds, the rest is gone.
  std::string bytes = test::readBytes(file_);
  bytes.replace(kPage, bytes.size() - kPage, randomBytes(bytes.size() - kPage, 5));
  test::writeBytes(file_, bytes);

  auto store = openDamaged(kKeptName);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(test::readBytes(dir_ / (std::string(kKeptName) + "-wal")) == walBytes) << "the WAL went along";
  EXPECT_TRUE(test::readBytes(dir_ / kKeptName) == bytes);
}

}  // namespace
}  // namespace eng
