/*
 * Values are written through one SqliteStore, the store is destroyed so that it commits and lets
 * go of the file, and a second store opened on the same path shows what really reached disk.
 * Within one store, a set call marks a key as pending and commitFrame brings the count back to
 * zero. Other tests prepare the path first, with a held lock, an absent folder, an empty file or
 * hand-made rows, and check both the result of opening and what is logged.
 */
#include "platform/store/sqlite_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "tests/platform/store/raw_sqlite.h"
#include "tests/platform/store/scratch_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class SqliteStoreTest : public ::testing::Test {
 protected:
  // Returns null after recording a failure, because an ASSERT macro cannot return from a function
  // with a result. Tests that expect opening to fail call SqliteStore::open directly, since this
  // helper would count the refusal as a failure.
  std::unique_ptr<SqliteStore> open(const SqliteStoreOptions& options = {}) {
    auto opened = SqliteStore::open(file_, log_, options);
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(*opened) : nullptr;
  }

  // Declaration order matters here: file_ is built from dir_ and logged_ from log_, and
  // destruction runs the other way, so the capture goes before its log and the directory goes
  // last.
  test::ScratchDir dir_;
  fs::path file_ = dir_ / "save.db";
  Log log_;
  LogCapture logged_{log_};
};

// Floats are compared as bit patterns because == gives the wrong answer at both ends: NaN differs
// from itself, while -0.0f equals 0.0f although the bits are 0x80000000 and 0. The index check
// comes first, since std::get throws when the variant holds the other type.
bool sameBits(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (std::holds_alternative<int32_t>(a)) return std::get<int32_t>(a) == std::get<int32_t>(b);
  return std::bit_cast<uint32_t>(std::get<float>(a)) == std::bit_cast<uint32_t>(std::get<float>(b));
}

TEST_F(SqliteStoreTest, ValuesSurviveReopenBitForBit) {
  // The rows sit at the edges of what a database column keeps. SQLite turns a NaN bound as a
  // double into NULL, 3.0f could come back as an integer, and the key with quotes would break any
  // statement that had it pasted into its text.
  const std::vector<StoreEntry> written = {
      {"int zero", int32_t{0}},
      {"int min", std::numeric_limits<int32_t>::min()},
      {"int max", std::numeric_limits<int32_t>::max()},
      {"float half", 0.5f},
      {"float third", 1.0f / 3.0f},
      {"float negative zero", -0.0f},
      {"float max", FLT_MAX},
      {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"float infinity", std::numeric_limits<float>::infinity()},
      {"float minus infinity", -std::numeric_limits<float>::infinity()},
      {"float nan", std::numeric_limits<float>::quiet_NaN()},
      {"float integral", 3.0f},
      {"", int32_t{5}},
      {"Монеты", int32_t{7}},
      {"it's \"quoted\"; DROP TABLE settings; --", int32_t{9}},
      {std::string(2000, 'k'), 1.5f},
  };
  {
    // The inner scope closes this store before the file is checked and reopened; a store that is
    // still open makes a second open fail as in use.
    auto store = open();
    ASSERT_NE(store, nullptr);
    for (const auto& e : written) {
      if (auto* i = std::get_if<int32_t>(&e.value))
        store->setInt(e.key, *i);
      else
        store->setFloat(e.key, std::get<float>(e.value));
    }
    store->commitFrame();
    EXPECT_EQ(store->pendingKeys(), 0u);
  }
  EXPECT_EQ(test::quickCheck(file_), "ok");
  auto store = open();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->recoveredFromDamage());
  auto read = store->entries();
  // Equal sizes, together with finding each written key below, rule out extra rows as well as lost
  // ones.
  ASSERT_EQ(read.size(), written.size());
  for (const auto& e : written) {
    // Cut to 40 bytes so that the 2000-character key does not flood a failure message.
    SCOPED_TRACE(e.key.substr(0, 40));
    auto it = std::find_if(read.begin(), read.end(), [&](const StoreEntry& r) { return r.key == e.key; });
    ASSERT_NE(it, read.end());
    EXPECT_TRUE(sameBits(it->value, e.value));
  }
  // This read goes through getFloat, whose default fallback is 0, so a NaN that was lost on the
  // way would show up as a plain number.
  EXPECT_TRUE(std::isnan(store->getFloat("float nan")));
}

TEST_F(SqliteStoreTest, TheTypeOfALaterWriteIsWhatReopens) {
  {
    auto store = open();
    store->setInt("Upgrade_Value_1", 2);
    store->commitFrame();
    // The first commit has already put an int row in the file, so this write must change the type
    // of a stored row, not just of a value in memory.
    store->setFloat("Upgrade_Value_1", 2.75f);
    store->commitFrame();
  }
  auto store = open();
  // The fallback of -1 tells a missing or wrongly typed value from a real one: 2.75 must come back
  // as a float, and the earlier int 2 must be gone.
  EXPECT_EQ(store->getFloat("Upgrade_Value_1", -1.0f), 2.75f);
  EXPECT_EQ(store->getInt("Upgrade_Value_1", -1), -1);
}

// Quitting commits: the destructor writes what the last frame left pending.
TEST_F(SqliteStoreTest, DestroyingTheStoreCommitsPendingWrites) {
  {
    auto store = open();
    store->setInt("MoneyInt", 10);
    store->commitFrame();
    store->setInt("MoneyInt", 25);
    store->setInt("Prefs_Build_Unlock_4", 1);
    // MoneyInt counts again because 25 differs from the committed 10; the second pending key is
    // the new one.
    EXPECT_EQ(store->pendingKeys(), 2u);
  }
  EXPECT_FALSE(fs::exists(dir_ / "save.db-wal")) << "closing folds the WAL into the file";
  auto store = open();
  EXPECT_EQ(store->getInt("MoneyInt"), 25);
  EXPECT_TRUE(store->hasKey("Prefs_Build_Unlock_4"));
}

TEST_F(SqliteStoreTest, OnlyChangedValuesAreLeftToWrite) {
  {
    // No commitFrame is called here, so these baseline values reach the file through the
    // destructor. Reopening then makes the first case compare with values loaded from disk.
    auto store = open();
    store->setInt("MoneyInt", 5);
    store->setFloat("Passive_Value_0", 0.0f);
  }
  auto store = open();
  // Whether a write counts is decided against the value held at that moment. In "changed twice" 5
  // becomes 6 and then 5 again, and the key stays pending although it ends where it began.
  // Negative zero over zero counts too, so equality by == is not enough to skip a write.
  struct Case {
    const char* what;
    std::function<void(SqliteStore&)> write;
    size_t pending;
  } cases[] = {
      {"same int", [](SqliteStore& s) { s.setInt("MoneyInt", 5); }, 0},
      {"same float", [](SqliteStore& s) { s.setFloat("Passive_Value_0", 0.0f); }, 0},
      {"other int", [](SqliteStore& s) { s.setInt("MoneyInt", 6); }, 1},
      {"same number, other type", [](SqliteStore& s) { s.setFloat("MoneyInt", 5.0f); }, 1},
      {"negative zero over zero", [](SqliteStore& s) { s.setFloat("Passive_Value_0", -0.0f); }, 1},
      {"new key", [](SqliteStore& s) { s.setInt("OreInt", 0); }, 1},
      {"changed twice", [](SqliteStore& s) { s.setInt("MoneyInt", 6); s.setInt("MoneyInt", 5); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.write(*store);
    EXPECT_EQ(store->pendingKeys(), c.pending);
    store->commitFrame();
    // Put the original values back for the next case.
    store->setInt("MoneyInt", 5);
    store->setFloat("Passive_Value_0", 0.0f);
    // Without this second commit, the restoring writes would be added to the next case's count.
    store->commitFrame();
  }
}

TEST_F(SqliteStoreTest, ASaveInUseIsAnErrorAndIsLeftAlone) {
  auto first = open();
  first->setInt("MoneyInt", 42);
  first->commitFrame();

  SqliteStoreOptions noWait;
  // With no wait, the refused open returns at once instead of sitting out the busy timeout while
  // the first store keeps its lock.
  noWait.busyTimeoutMs = 0;
  auto second = SqliteStore::open(file_, log_, noWait);
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();
  // A locked file must not be mistaken for a corrupt one, so no file with "damaged" in its name
  // may appear beside the save.
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();

  // The refused open must not disturb the holder: this write is still pending when reset destroys
  // the store, which commits 43 and frees the file for the next open.
  first->setInt("MoneyInt", 43);
  first.reset();
  auto again = open(noWait);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getInt("MoneyInt"), 43);
}

TEST_F(SqliteStoreTest, AFolderThatDoesNotExistIsAnError) {
  auto opened = SqliteStore::open(dir_ / "missing" / "save.db", log_);
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("missing"), std::string::npos) << opened.error();
  // Opening must not create the folder as a side effect of failing.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(SqliteStoreTest, AnEmptyFileIsANewSave) {
  // SQLite takes a file of zero bytes as a valid empty database, so this must not be reported as
  // recovery from damage.
  test::writeBytes(file_, "");
  auto store = open();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->recoveredFromDamage());
  EXPECT_TRUE(store->entries().empty());
}

// Rows another program (or a damaged sector that still passes the check) left behind.
TEST_F(SqliteStoreTest, UnreadableRowsReadAsAbsentAndAreLogged) {
  // The value column has no declared type, so SQLite keeps each value in the form it was inserted.
  // 4294967296 is 2^32, past the int32_t maximum of 2147483647, and 1e300 is past the float
  // maximum of about 3.4e38. An integer 2 under type 'float' is still usable, as it converts
  // exactly.
  ASSERT_EQ(test::execSql(file_,
                          // Looser than ours, yet it has what the store needs.
                          "CREATE TABLE settings(key TEXT UNIQUE, type TEXT, value);"
                          "INSERT INTO settings VALUES('good', 'int', 3);"
                          "INSERT INTO settings VALUES(NULL, 'int', 4);"
                          "INSERT INTO settings VALUES('no type', NULL, 4);"
                          "INSERT INTO settings VALUES('too big', 'int', 4294967296);"
                          "INSERT INTO settings VALUES('int as text', 'int', 'x');"
                          "INSERT INTO settings VALUES('int as real', 'int', 1.5);"
                          "INSERT INTO settings VALUES('float as text', 'float', 'y');"
                          "INSERT INTO settings VALUES('float beyond float', 'float', 1e300);"
                          "INSERT INTO settings VALUES('float stored integral', 'float', 2);"
                          "INSERT INTO settings VALUES('unknown type', 'double', 1.0);"
                          // A key that would end the log line and forge another one.
                          "INSERT INTO settings VALUES('forged' || char(10) || '[error] the save is gone' || "
                          "char(27) || '[2J', 'int', 'x');"),
            "");
  {
    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->recoveredFromDamage());
    EXPECT_EQ(store->getInt("good"), 3);
    EXPECT_EQ(store->getFloat("float stored integral"), 2.0f);
    // Of the eleven rows only 'good' and 'float stored integral' are readable; the other nine are
    // left out of the listing.
    EXPECT_EQ(store->entries().size(), 2u);
    EXPECT_TRUE(logged_.contains("without a key"));
    for (const char* bad : {"too big", "int as text", "int as real", "float as text", "float beyond float",
                            "unknown type", "no type"}) {
      SCOPED_TRACE(bad);
      EXPECT_FALSE(store->hasKey(bad));
      // The quotes are part of the search, so the whole key has to be in the message, not just a
      // phrase that happens to match.
      EXPECT_TRUE(logged_.contains(std::string("'") + bad + "'"));
    }
    // The newline and the escape character appear as the visible text \n and \x1b, which keeps the
    // message on one line and stops a terminal from acting on it.
    EXPECT_TRUE(logged_.contains("'forged\\n[error] the save is gone\\x1b[2J'"));
    for (const auto& e : logged_.entries()) {
      EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
      EXPECT_EQ(e.message.find('\x1b'), std::string::npos) << e.message;
    }
    // The key reads as absent, yet the table's UNIQUE rule means 8 cannot be stored beside the old
    // row, so the write has to take its place.
    store->setInt("too big", 8);
  }
  auto store = open();
  EXPECT_EQ(store->getInt("too big"), 8) << "a new write replaces the unreadable row";
}

}  // namespace
}  // namespace eng
