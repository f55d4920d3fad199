/*
 * Steps dropped pieces through the physics and checks when each becomes catchable and when its
 * fall behaviour switches off. `follow` releases a fresh node, advances the world and records one
 * piece after every step; the tests then search that record for the first change. The behaviour
 * acts on the height left by the step before, so flags at one index are compared with the height
 * one entry back, through `seenAt`. The last test reads only the values chosen at set-up and
 * releases nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "world_fixture.h"

namespace game::test {
namespace {

using eng::GameObject;
using eng::Vec3;

// What one drop piece did at the end of each physics step after its release.
struct Track {
  // The vectors grow together, one entry a step, so the same index in each describes the same
  // moment.
  std::vector<float> height;
  std::vector<bool> colliderOn;
  std::vector<bool> falling;  // its fall behaviour still enabled
  std::vector<float> spinStrength;  // RotateForse
  std::vector<bool> stop;     // StopBool
};

class DollarPhysicScTest : public WorldFixture {
 protected:
  // Releases every piece of a fresh node at once and follows piece `k` for `steps` steps.
  Track follow(const NodeLayout& layout, int k, int steps, float* startHeight = nullptr) {
    // `k` must be a valid piece index, since it is used unchecked in both of the node's lists,
    // which run in parallel.
    TreeSC& node = *standingNode(layout);
    DollarPhysicSC& fall = *node.DollarsSC[size_t(k)];
    GameObject& piece = node.Dollars[size_t(k)]->object();
    // Read before the release below, as the thresholds in the diamond test are relative to this
    // hanging height.
    if (startHeight) *startHeight = piece.position().y;
    EXPECT_FLOAT_EQ(fall.yvisota, piece.position().y) << "recorded while hanging";
    node.RubkaVoid(1, 1000, 1, 1000);
    Track t;
    for (int s = 0; s < steps; ++s) {
      step();
      // Sampled after the step, so entry 0 already includes the first movement; the height before
      // it survives only in `startHeight`.
      t.height.push_back(piece.position().y);
      t.colliderOn.push_back(fall.DollarsCol->enabled());
      t.falling.push_back(fall.enabled());
      t.spinStrength.push_back(fall.RotateForse);
      t.stop.push_back(fall.StopBool);
    }
    return t;
  }

  static int firstTrue(const std::vector<bool>& v) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i]) return int(i);
    // -1 stands for "never happened"; callers assert the result is at least 0 before using it as
    // an index.
    return -1;
  }
};

// A step's hook sees the height the previous step left (the start height for step 0).
float seenAt(const Track& t, int s, float start) { return s == 0 ? start : t.height[size_t(s - 1)]; }

TEST_F(DollarPhysicScTest, MoneyPieceBecomesCatchableWhenItComesDownToHeightFour) {
  for (float base : {6.0f, 1.0f}) {
    for (bool gravity : {true, false}) {
      SCOPED_TRACE("hanging at " + std::to_string(base) + (gravity ? ", gravity" : ", no gravity"));
      // Both settings must give the same outcome, so the piece has to come down even when the
      // world's gravity is zero.
      physics().setGravity(gravity ? Vec3(0, -9.81f, 0) : Vec3(0));
      NodeLayout layout;
      layout.pieceBaseHeight = base;
      float start = 0;
      const Track t = follow(layout, 0, 200, &start);
      const int on = firstTrue(t.colliderOn);
      ASSERT_GE(on, 0) << "the piece never came down";
      EXPECT_LE(seenAt(t, on, start), 4.0f);
      // Proves that `on` is the first step to see 4 or less: every earlier one saw a greater
      // height and left the behaviour running. With `on` at 0 the loop is empty.
      for (int s = 0; s < on; ++s) {
        EXPECT_GT(seenAt(t, s, start), 4.0f) << "step " << s;
        EXPECT_TRUE(t.falling[size_t(s)]);
      }
      EXPECT_FALSE(t.falling[size_t(on)]) << "done falling once the collider is on";
      if (base < 4) {
        EXPECT_EQ(on, 0) << "released below 4: catchable at its first step";
      } else {
        // The piece hangs above 4 and is thrown higher still, so the collider has to wait for the
        // way down.
        EXPECT_GT(*std::max_element(t.height.begin(), t.height.end()), start + 5) << "thrown up first";
      }
    }
  }
}

TEST_F(DollarPhysicScTest, DiamondPieceIsCatchableAtTheTopOfItsThrowAndStopsBelowItsStart) {
  for (bool gravity : {true, false}) {
    SCOPED_TRACE(gravity ? "gravity" : "no gravity");
    physics().setGravity(gravity ? Vec3(0, -9.81f, 0) : Vec3(0));
    NodeLayout layout;
    layout.ore = true;
    float start = 0;
    const Track t = follow(layout, 0, 200, &start);
    const int on = firstTrue(t.colliderOn);
    ASSERT_GE(on, 0);
    // Unlike money, the diamond's limit is relative: from a start of 6 it turns catchable at the
    // first step that sees it above 11.
    EXPECT_GT(seenAt(t, on, start), start + 5);
    for (int s = 0; s < on; ++s) EXPECT_LE(seenAt(t, s, start), start + 5) << "step " << s;
    EXPECT_TRUE(t.stop[size_t(on)]);
    EXPECT_TRUE(t.falling[size_t(on)]) << "still in the air, still pulled down";
    // No spin is added from the catch on.
    for (size_t s = 0; s < t.spinStrength.size(); ++s) EXPECT_EQ(t.spinStrength[s], s < size_t(on) ? 100.0f : 0.0f) << s;

    // The behaviour ends at the first step that sees the piece at or below start - 0.25.
    int end = -1;
    // The `end < 0` condition stops the search at the first disabled step, so a later one cannot
    // overwrite it.
    for (size_t s = 0; s < t.falling.size() && end < 0; ++s)
      if (!t.falling[s]) end = int(s);
    // Also fails when the behaviour never ended, as `end` is then -1, and keeps `end - 1` below a
    // valid index.
    ASSERT_GT(end, on);
    EXPECT_LE(seenAt(t, end, start), start - 0.25f);
    // The step before still saw the piece above the limit, so the behaviour stopped neither early
    // nor late. From a start of 6 the limit is 5.75.
    EXPECT_GT(seenAt(t, end - 1, start), start - 0.25f);
    // Once off, the behaviour must stay off for the rest of the run, while the collider stays on.
    for (size_t s = size_t(end); s < t.falling.size(); ++s) EXPECT_FALSE(t.falling[s]);
    EXPECT_TRUE(t.colliderOn.back());
  }
}

TEST_F(DollarPhysicScTest, SetUpPicksSpinsInTheirRangesAndOnlyDiamondsGetTheExtraFactor) {
  for (bool ore : {false, true}) {
    NodeLayout layout;
    layout.ore = ore;
    TreeSC& node = *standingNode(layout);
    for (auto& fall : node.DollarsSC) {
      // The ranges are half-open: -180 may be drawn, 180 may not.
      EXPECT_GE(fall->RotateZ, -180);
      EXPECT_LT(fall->RotateZ, 180);
      EXPECT_EQ(fall->RotateForse, 100.0f);
      EXPECT_EQ(fall->RB.get(), fall->object().getComponent<eng::RigidBody>());
      EXPECT_EQ(fall->DPSC.get(), fall.get());
      if (ore) {
        EXPECT_GE(fall->FoseZ, 250);
        EXPECT_LT(fall->FoseZ, 1000);
      } else {
        // Money pieces must keep exactly 0 here, since the extra factor is drawn for ore nodes
        // alone.
        EXPECT_EQ(fall->FoseZ, 0);
      }
    }
  }
}

}  // namespace
}  // namespace game::test
