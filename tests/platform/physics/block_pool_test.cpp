/*
 * Checks where BlockPool places objects and when it frees their slots, using a type that counts
 * its living instances. That count is compared with the pool's own live().
 */
#include "platform/physics/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace eng {
namespace {

struct alignas(16) Counted {
  static inline int alive = 0;
  int value;
  explicit Counted(int v) : value(v) {
    // Throws before the count goes up; C++ runs no destructor for an object whose constructor
    // threw, so the count stays balanced.
    if (v < 0) throw std::invalid_argument("negative");
    ++alive;
  }
  ~Counted() { --alive; }
};

TEST(BlockPool, MakesAlignedObjectsInOrderAndDestroysThemWithTheirPointers) {
  BlockPool<Counted, 4> pool;
  {
    std::vector<BlockPool<Counted, 4>::Ptr> made;
    for (int i = 0; i < 10; ++i) made.push_back(pool.make(i));
    EXPECT_EQ(Counted::alive, 10);
    EXPECT_EQ(pool.live(), 10u);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(made[size_t(i)]->value, i);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(made[size_t(i)].get()) % 16, 0u) << i;
    }
    // Within a block, one after another.
    EXPECT_EQ(made[1].get(), made[0].get() + 1);
    // Stops at index 3: with four slots to a block, object 4 begins another one, whose address
    // need not follow.
    EXPECT_EQ(made[3].get(), made[2].get() + 1);
  }
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_EQ(pool.live(), 0u);
}

TEST(BlockPool, AGivenBackSlotIsReusedAndAFailedConstructionLeavesNoObject) {
  BlockPool<Counted, 4> pool;
  auto a = pool.make(1);
  auto b = pool.make(2);
  Counted* place = a.get();
  a.reset();
  EXPECT_EQ(Counted::alive, 1);
  auto c = pool.make(3);
  EXPECT_EQ(c.get(), place);
  EXPECT_THROW(pool.make(-1), std::invalid_argument);
  EXPECT_EQ(Counted::alive, 2);
  EXPECT_EQ(pool.live(), 2u);
  auto d = pool.make(4);  // the slot the failed one took is free again
  EXPECT_EQ(pool.live(), 3u);
  // c reused slot 0, b holds slot 1, and the failed make gave back slot 2, so d lands two places
  // after c.
  EXPECT_EQ(d.get(), c.get() + 2);
}

}  // namespace
}  // namespace eng
