#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/base/random.h"
#include "platform/physics/world_shape.h"

namespace eng {
namespace {

struct OverlapCase {
  const char* name;
  WorldShape a, b;
  bool overlap;
};

Quat yaw(float degrees) { return glm::angleAxis(degrees * kDegToRad, Vec3(0, 1, 0)); }
Quat roll(float degrees) { return glm::angleAxis(degrees * kDegToRad, Vec3(0, 0, 1)); }
WorldShape unitBox(Vec3 at, Quat q = identityQuat()) { return WorldShape::box(at, q, Vec3(0.5f)); }

TEST(WorldShape, OverlapTable) {
  const float diag = std::sqrt(2.0f) * 0.5f;  // half diagonal of a unit square
  const OverlapCase cases[] = {
      {"boxes apart", unitBox({0, 0, 0}), unitBox({1.01f, 0, 0}), false},
      {"boxes touching faces", unitBox({0, 0, 0}), unitBox({1.0f, 0, 0}), true},
      {"boxes overlapping", unitBox({0, 0, 0}), unitBox({0.5f, 0.5f, 0}), true},
      // A box turned 45 degrees reaches diag along x: its bounds overlap the other's long before it does.
      {"turned box short of a face", unitBox({0, 0, 0}), unitBox({0.5f + diag + 0.01f, 0, 0}, yaw(45)), false},
      {"turned box corner into a face", unitBox({0, 0, 0}), unitBox({0.5f + diag - 0.01f, 0, 0}, yaw(45)), true},
      // Two diamonds (turned about z) whose bounds overlap while a face axis separates them.
      {"turned boxes side by side, bounds overlap", unitBox({0, 0, 0}, roll(45)), unitBox({0.8f, 0.8f, 0}, roll(45)),
       false},
      {"turned boxes faces pressed", unitBox({0, 0, 0}, roll(45)), unitBox({0.7f, 0.7f, 0}, roll(45)), true},
      {"capsule beside a box", WorldShape::capsule({1.3f, -1, 0}, {1.3f, 1, 0}, 0.25f), unitBox({0, 0, 0}), false},
      {"capsule touching a box face", WorldShape::capsule({1.0f, -1, 0}, {1.0f, 1, 0}, 0.5f), unitBox({0, 0, 0}), true},
      // Near a corner: within the bounds of both, but the rounded end is farther than its radius.
      {"capsule end off a box corner", WorldShape::capsule({0.9f, 0.9f, 0.9f}, {3, 3, 3}, 0.65f), unitBox({0, 0, 0}),
       false},
      {"capsule end at a box corner", WorldShape::capsule({0.9f, 0.9f, 0.9f}, {3, 3, 3}, 0.7f), unitBox({0, 0, 0}), true},
      {"capsule through a box, ends outside", WorldShape::capsule({-5, 0, 0}, {5, 0, 0}, 0.1f), unitBox({0, 0, 0}), true},
      {"capsule crossing a box corner diagonally", WorldShape::capsule({-1, 1.2f, 0}, {1.2f, -1, 0}, 0.05f),
       unitBox({0, 0, 0}), true},
      {"capsule inside a box", WorldShape::capsule({0, -0.1f, 0}, {0, 0.1f, 0}, 0.1f), unitBox({0, 0, 0}), true},
      {"parallel capsules apart", WorldShape::capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
       WorldShape::capsule({1.01f, 0, 0}, {1.01f, 2, 0}, 0.5f), false},
      {"parallel capsules touching", WorldShape::capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
       WorldShape::capsule({1.0f, 0, 0}, {1.0f, 2, 0}, 0.5f), true},
      {"crossed capsules", WorldShape::capsule({-2, 0, 0}, {2, 0, 0}, 0.1f),
       WorldShape::capsule({0, -2, 0.15f}, {0, 2, 0.15f}, 0.1f), true},
      {"spheres apart", WorldShape::capsule({0, 0, 0}, {0, 0, 0}, 1), WorldShape::capsule({2.01f, 0, 0}, {2.01f, 0, 0}, 1),
       false},
      {"magnet-sized capsule and a far piece", WorldShape::capsule({0, -29, 0}, {0, 29, 0}, 29), unitBox({21.5f, 0, 21.5f}), false},
      {"magnet-sized capsule and a near piece", WorldShape::capsule({0, -29, 0}, {0, 29, 0}, 29), unitBox({20, 0, 20}), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shapesOverlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(shapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
  }
}

// Exact distance from a point to an axis-aligned box at the origin.
float pointBoxDistance(Vec3 p, Vec3 h) { return glm::length(glm::max(glm::abs(p) - h, Vec3(0))); }

TEST(WorldShape, SegmentBoxDistanceMatchesDenseSampling) {
  Random rng(7);
  for (int n = 0; n < 2000; ++n) {
    const Vec3 h(rng.range(0.1f, 2.0f), rng.range(0.1f, 2.0f), rng.range(0.1f, 2.0f));
    const Vec3 p(rng.range(-4.0f, 4.0f), rng.range(-4.0f, 4.0f), rng.range(-4.0f, 4.0f));
    const Vec3 q(rng.range(-4.0f, 4.0f), rng.range(-4.0f, 4.0f), rng.range(-4.0f, 4.0f));
    float sampled = 1e9f;
    for (int k = 0; k <= 4000; ++k) sampled = std::min(sampled, pointBoxDistance(glm::mix(p, q, k / 4000.0f), h));
    const float exact = std::sqrt(segmentBoxDistanceSquared(p, q, h));
    // Sampling can only overestimate, by at most half a sample spacing.
    const float spacing = glm::length(q - p) / 4000.0f;
    ASSERT_LE(exact, sampled + 1e-4f) << n;
    ASSERT_GE(exact, sampled - spacing - 1e-4f) << n;
  }
}

// The bounding-sphere shortcuts decide only pairs the exact distance would decide the same
// way: capsules of every size, from far off to swallowing the box whole.
TEST(WorldShape, CapsuleAgainstTurnedBoxAgreesWithTheExactDistance) {
  Random rng(23);
  int inside = 0, apart = 0;
  for (int n = 0; n < 5000; ++n) {
    const Vec3 h(rng.range(0.05f, 2.0f), rng.range(0.05f, 2.0f), rng.range(0.05f, 2.0f));
    const Vec3 centre(rng.range(-20.0f, 20.0f), rng.range(-3.0f, 3.0f), rng.range(-20.0f, 20.0f));
    const Quat turn = glm::normalize(Quat(rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f),
                                          rng.range(-1.0f, 1.0f)));
    const Vec3 a(rng.range(-5.0f, 5.0f), rng.range(-2.0f, 2.0f), rng.range(-5.0f, 5.0f));
    const Vec3 b = a + Vec3(rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f));
    const float radius = n % 3 == 0 ? rng.range(0.1f, 2.0f) : rng.range(5.0f, 35.0f);
    const WorldShape box = WorldShape::box(centre, turn, h);
    const WorldShape capsule = WorldShape::capsule(a, b, radius);
    const Quat inv = glm::inverse(turn);
    const bool exact = segmentBoxDistanceSquared(inv * (a - centre), inv * (b - centre), h) <= radius * radius;
    ASSERT_EQ(shapesOverlap(capsule, box), exact) << n;
    ASSERT_EQ(shapesOverlap(box, capsule), exact) << n;
    (exact ? inside : apart)++;
  }
  EXPECT_GT(inside, 500);
  EXPECT_GT(apart, 500);
}

TEST(WorldShape, SegmentSegmentDistanceMatchesDenseSampling) {
  Random rng(11);
  for (int n = 0; n < 300; ++n) {
    Vec3 p[4];
    for (auto& v : p) v = Vec3(rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f));
    if (n % 10 == 0) p[1] = p[0];  // a point against a segment
    if (n % 10 == 1) p[3] = p[2] + (p[1] - p[0]) * 0.5f;  // parallel segments
    float sampled = 1e9f;
    for (int i = 0; i <= 300; ++i)
      for (int j = 0; j <= 300; ++j)
        sampled = std::min(sampled, glm::length(glm::mix(p[0], p[1], i / 300.0f) - glm::mix(p[2], p[3], j / 300.0f)));
    const float exact = std::sqrt(segmentSegmentDistanceSquared(p[0], p[1], p[2], p[3]));
    const float spacing = (glm::length(p[1] - p[0]) + glm::length(p[3] - p[2])) / 300.0f;
    ASSERT_LE(exact, sampled + 1e-4f) << n;
    ASSERT_GE(exact, sampled - spacing - 1e-4f) << n;
  }
}

// A move of the shape: turned about its centre, then shifted.
WorldShape moved(const WorldShape& s, Quat turn, Vec3 shift) {
  if (s.kind == WorldShape::Kind::Box) return WorldShape::box(s.centre + shift, glm::normalize(turn * s.rotation), s.halfExtents);
  return WorldShape::capsule(s.centre + shift + turn * (s.segmentA - s.centre), s.centre + shift + turn * (s.segmentB - s.centre),
                             s.radius);
}

// An answer settled with slack must be the answer after any moves of the two that add up to
// less than the slack, and so must bounds kept apart by theirs: boxes of every shape and
// turn, near each other, overlapping a little, one deep inside the other, and capsules.
TEST(WorldShape, AnAnswerHoldsForEveryMoveWithinItsSlack) {
  Random rng(31);
  auto randomTurn = [&] {
    return glm::normalize(Quat(rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)));
  };
  auto randomShape = [&](Vec3 at, bool big) {
    const float s = big ? 6.0f : 1.0f;
    if (rng.range(0, 3) == 0) {
      const Vec3 half = Vec3(rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)) * s;
      return WorldShape::capsule(at - half, at + half, rng.range(0.1f, 1.0f) * s);
    }
    return WorldShape::box(at, randomTurn(), Vec3(rng.range(0.1f, 1.0f), rng.range(0.1f, 1.0f), rng.range(0.1f, 1.0f)) * s);
  };
  int boxesTouchingWithSlack = 0, boxesApartWithSlack = 0, boundsApartWithSlack = 0;
  for (int n = 0; n < 20000; ++n) {
    const Vec3 origin(rng.range(-50.0f, 50.0f), rng.range(-3.0f, 3.0f), rng.range(-50.0f, 50.0f));
    const WorldShape a = randomShape(origin, n % 2 == 0);
    const WorldShape b = randomShape(origin + Vec3(rng.range(-6.0f, 6.0f), rng.range(-3.0f, 3.0f), rng.range(-6.0f, 6.0f)), false);
    const OverlapAnswer answer = overlapWithSlack(a, b);
    ASSERT_EQ(answer.touching, shapesOverlap(b, a)) << n;
    const float boundsSlack = separationSlack(boundsOf(a), boundsOf(b));
    const float slack = std::max(answer.slack, boundsSlack);
    if (slack <= 0.0f) continue;
    const bool boxes = a.kind == WorldShape::Kind::Box && b.kind == WorldShape::Kind::Box;
    if (boxes && answer.slack > 0.0f) ++(answer.touching ? boxesTouchingWithSlack : boxesApartWithSlack);
    if (boundsSlack > 0.0f) ++boundsApartWithSlack;
    for (int k = 0; k < 4; ++k) {
      // Each shape's share of the slack, spent on a turn and a shift; the last case of a
      // pair spends nearly all of it.
      const float share = rng.range(0.0f, 1.0f);
      const float use = k == 3 ? 0.999f : rng.range(0.0f, 0.999f);
      auto spend = [&](const WorldShape& s, float budget) {
        const float angle = rng.range(0.0f, 1.0f) * 0.5f;
        const Quat turn = glm::angleAxis(angle, glm::normalize(Vec3(rng.range(-1.0f, 1.0f), 1, rng.range(-1.0f, 1.0f))));
        const Vec3 dir = glm::normalize(Vec3(rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)) + Vec3(1e-3f));
        WorldShape turned = moved(s, turn, Vec3(0));
        float d = shapeDisplacement(s, turned);
        if (d > budget) {  // too much turn for the budget: no turn
          turned = s;
          d = 0.0f;
        }
        WorldShape out = moved(turned, identityQuat(), dir * (budget - d) * rng.range(0.0f, 1.0f));
        // Now and then a little bigger or smaller, as a scale recomputed with rounding is.
        const float grow = rng.range(0, 3) == 0 ? rng.range(-0.3f, 0.3f) * (budget - shapeDisplacement(s, out)) : 0.0f;
        if (out.kind == WorldShape::Kind::Box)
          out.halfExtents = glm::max(out.halfExtents + Vec3(grow) * 0.577f, Vec3(0.01f));
        else
          out.radius = std::max(out.radius + grow, 0.01f);
        return out;
      };
      const WorldShape a2 = spend(a, slack * use * share);
      const WorldShape b2 = spend(b, slack * use * (1.0f - share));
      const float spent = shapeDisplacement(a, a2) + shapeDisplacement(b, b2);
      if (spent < answer.slack) {
        ASSERT_EQ(shapesOverlap(a2, b2), answer.touching) << n << " move " << k;
      }
      if (spent < boundsSlack) {
        ASSERT_FALSE(boundsOf(a2).overlaps(boundsOf(b2))) << n << " move " << k;
      }
    }
  }
  EXPECT_GT(boxesTouchingWithSlack, 500);
  EXPECT_GT(boxesApartWithSlack, 500);
  EXPECT_GT(boundsApartWithSlack, 500);
}

TEST(WorldShape, BoundsOfATurnedBoxAndACapsule) {
  const Aabb b = boundsOf(WorldShape::box({1, 2, 3}, yaw(45), Vec3(1, 0.5f, 1)));
  const float reach = std::sqrt(2.0f);
  EXPECT_NEAR(b.max.x, 1 + reach, 1e-5f);
  EXPECT_NEAR(b.min.z, 3 - reach, 1e-5f);
  EXPECT_NEAR(b.max.y, 2.5f, 1e-5f);
  const Aabb c = boundsOf(WorldShape::capsule({0, -1, 0}, {0, 1, 0}, 0.5f));
  EXPECT_EQ(c.min, Vec3(-0.5f, -1.5f, -0.5f));
  EXPECT_EQ(c.max, Vec3(0.5f, 1.5f, 0.5f));
}

}  // namespace
}  // namespace eng
