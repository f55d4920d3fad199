#include "render/blob_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace eng;
using namespace eng::render;

namespace {

ShadowBlob round(Vec2 centre, float radius, float strength = 0.5f) {
  ShadowBlob b;
  b.centre = centre;
  b.strength = strength;
  b.axisA = {radius, 0};
  b.axisB = {0, radius};
  return b;
}

ShadowBlob square(Vec2 centre, float radius) {
  ShadowBlob b = round(centre, radius);
  b.squareness = 1;
  return b;
}

ShadowBlob turned(Vec2 centre, float radius, float angle) {
  ShadowBlob b = round(centre, radius);
  b.axisA = Vec2(std::cos(angle), std::sin(angle)) * radius;
  b.axisB = Vec2(-std::sin(angle), std::cos(angle)) * radius;
  return b;
}

}  // namespace

TEST(BlobPasses, TheQuadReachesAQuarterOfTheNarrowAxisPastTheBlob) {
  const BlobBounds r = blobBounds(round({1, 2}, 2));
  EXPECT_FLOAT_EQ(r.min.x, 1 - 2.5f);
  EXPECT_FLOAT_EQ(r.max.y, 2 + 2.5f);
  // A long blob turned by 45°: its bounds hold both half-axes and their margins.
  ShadowBlob fence = round({0, 0}, 1);
  fence.axisA = Vec2(3, 3);
  fence.axisB = Vec2(-0.5f, 0.5f);
  const BlobBounds f = blobBounds(fence);
  const float along = (std::sqrt(18.0f) + 0.25f * std::sqrt(0.5f)) / std::sqrt(2.0f);
  const float across = 1.25f * std::sqrt(0.5f) / std::sqrt(2.0f);
  EXPECT_NEAR(f.max.x, along + across, 1e-5f);
  EXPECT_NEAR(f.min.y, -(along + across), 1e-5f);
}

// Which blobs go in one pass (outer and first inner, by centre x) and which overlap others.
TEST(BlobPasses, OnlyBlobsThatCannotStackGoInOnePass) {
  // A tree: a wide faint crown, a small dark trunk inside it.
  const ShadowBlob crown = round({10, 0}, 3, 0.17f), trunk = round({10.4f, -0.5f}, 0.7f);
  struct Case {
    const char* what;
    std::vector<ShadowBlob> blobs;
    std::vector<Vec2> single;
    std::vector<float> stacked;
  } cases[] = {
      {"none", {}, {}, {}},
      {"apart", {round({0, 0}, 1), round({-10, 0}, 1)}, {{-10, -10}, {0, 0}}, {}},
      // Their shade is gone 1.2 radii out: 2.4 apart their shades touch.
      {"shades apart", {round({0, 0}, 1), round({2.45f, 0}, 1)}, {{0, 0}, {2.45f, 2.45f}}, {}},
      {"shades touching", {round({0, 0}, 1), round({2.4f, 0}, 1)}, {}, {0, 2.4f}},
      // A turned quad's corner reaches into the other's, where neither casts any shade.
      {"quads meeting, shades apart", {turned({0, 0}, 2, 0.785398f), round({0, 5.2f}, 2)}, {{0, 0}, {0, 0}}, {}},
      {"quads and shades meeting", {turned({0, 0}, 2, 0.785398f), round({0, 4.7f}, 2)}, {}, {0, 0}},
      // Square blobs reach further out on the diagonal.
      {"square corners meeting", {square({0, 0}, 1), square({1.9f, 1.9f}, 1)}, {}, {0, 1.9f}},
      {"round ones apart there", {round({0, 0}, 1), round({1.9f, 1.9f}, 1)}, {{0, 0}, {1.9f, 1.9f}}, {}},
      {"apart along x, meeting along z", {round({0, 0}, 1), round({0.5f, 2}, 1), round({5, 0}, 1)}, {{5, 5}}, {0, 0.5f}},
      {"a tree", {trunk, crown}, {{10, 10.4f}}, {}},
      {"a tree and a blob apart", {round({-5, 0}, 1), crown, trunk}, {{-5, -5}, {10, 10.4f}}, {}},
      // A third inside the crown goes with it; a fourth is too many for one pass.
      {"a tree and a piece under its crown", {crown, trunk, round({12, 1}, 0.3f)}, {{10, 10.4f}}, {}},
      {"a tree and two pieces", {crown, trunk, round({12, 1}, 0.3f), round({8, 1}, 0.3f)}, {}, {8, 10, 10.4f, 12}},
      {"a piece at the crown's edge", {crown, trunk, round({13.5f, 2}, 0.5f)}, {}, {10, 10.4f, 13.5f}},
      // Nothing to draw: left out rather than darkening a crown's whole quad, or the sort.
      {"no area", {crown, trunk, round({10, 1}, 0)}, {{10, 10.4f}}, {}},
      {"not finite", {crown, round({std::nanf(""), 0}, 1), trunk, round({0, 0}, INFINITY)}, {{10, 10.4f}}, {}},
      {"a trunk sticking out of its crown", {round({10, 0}, 1), round({11.2f, 0}, 0.5f)}, {}, {10, 11.2f}},
  };
  auto byX = [](Vec2 l, Vec2 r) { return l.x < r.x || (l.x == r.x && l.y < r.y); };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlobPasses passes;
    sortBlobPasses(c.blobs, passes);
    std::vector<Vec2> single;
    for (const BlobCluster& b : passes.single) {
      single.push_back({b.outer.centre.x, b.inner[0].centre.x});
      if (c.blobs.size() < 3) {
        EXPECT_EQ(b.inner[1].centre, b.outer.centre);  // unused: the outer again
      }
    }
    std::sort(single.begin(), single.end(), byX);
    std::sort(c.single.begin(), c.single.end(), byX);
    EXPECT_EQ(single, c.single);
    std::vector<float> stacked;
    for (const ShadowBlob& b : passes.stacked) stacked.push_back(b.centre.x);
    std::sort(stacked.begin(), stacked.end());
    EXPECT_EQ(stacked, c.stacked);
  }
}

// Each count of inner blobs has its own shader: the clusters come grouped by it, and the
// group sizes say where each begins.
TEST(BlobPasses, OnePassClustersComeGroupedByTheirInnerBlobs) {
  const std::vector<ShadowBlob> blobs = {
      round({0, 0}, 3, 0.2f),   round({0.3f, 0}, 0.5f), round({-0.5f, 0.3f}, 0.5f),  // a crown over two
      round({20, 0}, 1),                                                             // alone
      round({40, 0}, 3, 0.2f),  round({40.5f, 0}, 0.6f),                            // a tree
      round({60, 0}, 1),                                                             // alone
  };
  BlobPasses passes;
  sortBlobPasses(blobs, passes);
  ASSERT_TRUE(passes.stacked.empty());
  EXPECT_EQ(passes.singlesByInner, (std::array<size_t, 3>{2, 1, 1}));
  ASSERT_EQ(passes.single.size(), 4u);
  // Unused places repeat the outer blob: the count of other blobs in each is its group's.
  const size_t expected[] = {0, 0, 1, 2};
  for (size_t i = 0; i < passes.single.size(); ++i) {
    const BlobCluster& c = passes.single[i];
    const auto others = std::count_if(c.inner.begin(), c.inner.end(),
                                      [&](const ShadowBlob& b) { return b.centre != c.outer.centre; });
    EXPECT_EQ(size_t(others), expected[i]) << i;
  }
  // The lone ones keep the order they were found in.
  EXPECT_LT(passes.single[0].outer.centre.x, passes.single[1].outer.centre.x);

  sortBlobPasses({}, passes);
  EXPECT_EQ(passes.singlesByInner, (std::array<size_t, 3>{0, 0, 0}));
}
