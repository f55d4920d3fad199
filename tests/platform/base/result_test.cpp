/*
 * Exercises Result with the shapes a caller meets: a value that can only be moved, an error that
 * is not a string, no value at all, and value and error of the same type. Three small factories
 * return success or failure on request, and the tests read them back. The death tests cover
 * reading the side that is not there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/result.h"

using eng::fail;
using eng::Result;

namespace {

struct Shape {
  // The square is deleted through a pointer to Shape, which needs a virtual destructor.
  virtual ~Shape() = default;
  virtual int sides() const = 0;
};
struct Square : Shape {
  int sides() const override { return 4; }
};

Result<std::unique_ptr<Shape>> make(bool ok) {
  if (!ok) return fail("no shape today");
  return std::make_unique<Square>();  // a derived owner converts, as a factory returns it
}

Result<int, std::vector<int>> checked(int v) {
  // The error can be any type: -3 fails with the list {-3, 3}.
  if (v < 0) return fail(std::vector<int>{v, -v});
  return v * 2;
}

Result<void> write(bool ok) {
  if (!ok) return fail(std::string("disk full"));
  // Empty braces mean success when there is no value to carry.
  return {};
}

}  // namespace

TEST(Result, CarriesAValueOrTheReasonThereIsNone) {
  auto shape = make(true);
  ASSERT_TRUE(shape);
  EXPECT_EQ((*shape)->sides(), 4);
  // The owner cannot be copied, so the result is turned into an rvalue and gives it up.
  std::unique_ptr<Shape> owned = std::move(shape).value();
  EXPECT_EQ(owned->sides(), 4);

  auto none = make(false);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), "no shape today");

  auto twice = checked(21);
  ASSERT_TRUE(twice);
  EXPECT_EQ(*twice, 42);
  auto refused = checked(-3);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), (std::vector<int>{-3, 3}));

  EXPECT_TRUE(write(true));
  ASSERT_FALSE(write(false));
  EXPECT_EQ(write(false).error(), "disk full");
}

TEST(Result, AStringValueAndAStringErrorStayApart) {
  Result<std::string> name = std::string("Grove");
  // Both sides are strings here, so the wrapper made by fail() is what marks this one as the
  // error.
  Result<std::string> missing = fail("no name");
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "Grove");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "no name");
}

using ResultDeathTest = ::testing::Test;

TEST(ResultDeathTest, TakingAnUncheckedValueOrAMissingErrorNamesTheMistake) {
  // This style starts the test program afresh for each death check instead of continuing from a
  // bare fork, which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH((void)*make(false), "took the value of a failed result without checking it");
  EXPECT_DEATH((void)checked(1).error(), "asked a successful result for its error");
  EXPECT_DEATH((void)write(true).error(), "asked a successful result for its error");
}
