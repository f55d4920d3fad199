/*
 * Checks the rotation and movement helpers and the seeded random generator against values simple
 * enough to work out by hand, with tolerances where floats round.
 */
#include <gtest/gtest.h>

#include "platform/base/math.h"
#include "platform/base/random.h"

using namespace eng;

TEST(Math, LookRotationAndEulerAgree) {
  const Quat q = lookRotation({1, 0, 0});
  const Vec3 f = q * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5);
  // Degrees go to a quaternion and back. All three angles are well below 90, away from the
  // position where several triples describe one rotation.
  const Vec3 e = eulerDegreesFromQuat(quatFromEulerDegrees({30, 45, 60}));
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 45, 1e-3);
  EXPECT_NEAR(e.z, 60, 1e-3);
}

TEST(Math, RotateTowardsTurnsAtMostTheGivenAngle) {
  const Vec3 from(0, 0, 1), to(1, 0, 0);
  // The limit is in radians: 0.1 is about 5.7 degrees.
  const Vec3 step = rotateTowards(from, to, 0.1f, 0.0f);
  EXPECT_NEAR(angleDegrees(from, step), 0.1f * kRadToDeg, 1e-3);
  EXPECT_NEAR(glm::length(step), 1.0f, 1e-5);
  // The directions are about 1.57 radians apart, so a limit of 3 must stop at the target.
  const Vec3 done = rotateTowards(from, to, 3.0f, 0.0f);
  EXPECT_NEAR(done.x, 1, 1e-5);
  // Opposite directions still turn, and a level direction turns level.
  const Vec3 back = rotateTowards(from, Vec3(0, 0, -1), 0.5f, 0.0f);
  // Opposite vectors have a zero cross product, which gives no axis to turn about.
  EXPECT_NEAR(angleDegrees(from, back), 0.5f * kRadToDeg, 1e-3);
  EXPECT_NEAR(back.y, 0.0f, 1e-6);
}

TEST(Math, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(moveTowards({0, 0, 0}, {0, 0, 1}, 5), Vec3(0, 0, 1));
  EXPECT_NEAR(moveTowards({0, 0, 0}, {0, 0, 10}, 0.5f).z, 0.5f, 1e-6);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.range(-180, 180);
    EXPECT_EQ(x, b.range(-180, 180));
    EXPECT_GE(x, -180);
    EXPECT_LT(x, 180);
    // Two seeds can agree on single draws, so one difference in the whole run is enough.
    differs |= x != c.range(-180, 180);
  }
  EXPECT_TRUE(differs);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.range(5, 5), 5);
}
