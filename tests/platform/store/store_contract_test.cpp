// What every settings store promises, run on the memory store and the SQLite store alike.
#include <gtest/gtest.h>

#include <memory>

#include "platform/services/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "tests/platform/store/scratch_dir.h"

namespace eng {
namespace {

// Each maker offers the same make(), so the fixture can build either store without knowing which
// one it has.
struct MemoryMaker {
  std::unique_ptr<SettingsStore> make() { return std::make_unique<MemoryStore>(); }
};

// The directory and the log live in the maker because the store works on a file in the one and is
// handed the other when it opens.
struct SqliteMaker {
  test::ScratchDir dir;
  Log log;
  std::unique_ptr<SettingsStore> make() {
    auto opened = SqliteStore::open(dir / "save.db", log);
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(*opened) : nullptr;
  }
};

template <typename Maker>
class StoreContract : public ::testing::Test {
 protected:
  // The store is made here and not in a constructor because ASSERT macros need a function
  // returning void; a failed one also keeps the test body from running on a null store.
  void SetUp() override {
    store_ = maker_.make();
    ASSERT_NE(store_, nullptr);
  }
  // Declared before store_, so it is destroyed after it: the SQLite store can still commit and
  // close while its directory and log exist.
  Maker maker_;
  std::unique_ptr<SettingsStore> store_;
};

using Makers = ::testing::Types<MemoryMaker, SqliteMaker>;
TYPED_TEST_SUITE(StoreContract, Makers);

TYPED_TEST(StoreContract, AbsentKeysAndOtherTypeReadsAnswerTheFallback) {
  // The base class depends on the template parameter, so store_ is only found through this->.
  SettingsStore& s = *this->store_;
  s.setInt("MoneyInt", 120);
  s.setFloat("Passive_Value_3", 2.5f);

  // A key of the other type still counts as present, but its value is not converted: asking for
  // MoneyInt as a float gives -7.5, not 120.
  struct Case {
    const char* key;
    bool present;
    int32_t asInt;  // with fallback -7
    float asFloat;  // with fallback -7.5
  } cases[] = {
      {"MoneyInt", true, 120, -7.5f},
      {"Passive_Value_3", true, -7, 2.5f},
      {"Passive_Value_4", false, -7, -7.5f},
      {"moneyint", false, -7, -7.5f},  // keys are case-sensitive
      {"", false, -7, -7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.hasKey(c.key), c.present);
    EXPECT_EQ(s.getInt(c.key, -7), c.asInt);
    EXPECT_EQ(s.getFloat(c.key, -7.5f), c.asFloat);
  }
  EXPECT_EQ(s.getInt("Passive_Value_3"), 0) << "the default fallback is 0";
  EXPECT_EQ(s.getFloat("MoneyInt"), 0.0f);
}

TYPED_TEST(StoreContract, AWriteReplacesValueAndType) {
  SettingsStore& s = *this->store_;
  s.setInt("Upgrade_Value_0", 3);
  s.setFloat("Upgrade_Value_0", 1.25f);
  EXPECT_EQ(s.getFloat("Upgrade_Value_0", -1.0f), 1.25f);
  // The fallback proves that the int 3 is gone; a store keeping one table for each type would
  // still answer 3 here.
  EXPECT_EQ(s.getInt("Upgrade_Value_0", -1), -1);
  s.setInt("Upgrade_Value_0", 4);
  EXPECT_EQ(s.getInt("Upgrade_Value_0", -1), 4);
  EXPECT_EQ(s.getFloat("Upgrade_Value_0", -1.0f), -1.0f);
}

TYPED_TEST(StoreContract, EntriesListEveryKeySortedWithItsType) {
  SettingsStore& s = *this->store_;
  s.setInt("b", 2);
  s.setFloat("a", 0.5f);
  s.setInt("c", -1);
  // This second write to b must update its entry in place, so four writes leave three entries,
  // sorted although they were written as b, a, c.
  s.setInt("b", 3);
  auto entries = s.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_STREQ(storeTypeName(entries[0].value), "float");
  EXPECT_EQ(std::get<float>(entries[0].value), 0.5f);
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_STREQ(storeTypeName(entries[1].value), "int");
  EXPECT_EQ(std::get<int32_t>(entries[1].value), 3);
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(std::get<int32_t>(entries[2].value), -1);
}

}  // namespace
}  // namespace eng
