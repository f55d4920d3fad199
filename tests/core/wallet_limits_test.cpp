#include <gtest/gtest.h>

#include <algorithm>

#include "core/save_keys.h"
#include "core_scene.h"

using test::CoreScene;

namespace {

size_t limitMessages(const CoreScene& s) {
  return size_t(std::count_if(s.logged.entries().begin(), s.logged.entries().end(),
                              [](const eng::LogEntry& e) { return e.message.find("stops at its limit") != std::string::npos; }));
}

}  // namespace

TEST(WalletLimits, AGainPastThe32BitLimitStopsThereInsteadOfTurningTheFortuneNegative) {
  CoreScene s;
  s.store.setInt(game::keys::MoneyInt, INT32_MAX - 5);
  s.store.setInt(game::keys::OreInt, INT32_MIN + 3);
  s.build();
  s.frames(1);
  auto& gc = *s.gc;

  gc.MoneyPlus(100);
  EXPECT_EQ(gc.MoneyInt, INT32_MAX);
  EXPECT_EQ(s.store.getInt(game::keys::MoneyInt), INT32_MAX);
  EXPECT_EQ(gc.MoneyText->text, "2147.5M");
  EXPECT_EQ(limitMessages(s), 1u);  // one line for one add that hit the limit
  EXPECT_TRUE(s.logged.contains("MoneyInt stops at its limit 2147483647; 95 of the change is lost"));

  gc.MoneyPlus(INT32_MAX);
  EXPECT_EQ(gc.MoneyInt, INT32_MAX);
  EXPECT_EQ(limitMessages(s), 2u);
  gc.MoneyPlus(-7);  // takes work as before
  EXPECT_EQ(gc.MoneyInt, INT32_MAX - 7);
  EXPECT_EQ(limitMessages(s), 2u);

  // The same at the lower limit, for any wallet.
  gc.OrePlus(-10);
  EXPECT_EQ(gc.OreInt, INT32_MIN);
  EXPECT_EQ(limitMessages(s), 3u);
  gc.EfirPlus(INT32_MAX);
  EXPECT_EQ(gc.EfirInt, INT32_MAX);
  EXPECT_EQ(limitMessages(s), 3u);  // reaching the limit exactly loses nothing
  gc.EfirPlus(1);
  EXPECT_EQ(gc.EfirInt, INT32_MAX);
  EXPECT_EQ(limitMessages(s), 4u);
}
