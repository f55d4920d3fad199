/*
 * Checks that sortFlatFacets moves the boxes and world triangles whose fog and colour are the same
 * all over to the front of their lists, and returns how many there are. Each test fills the
 * fixture's draw list, sorts it in place with the camera at the origin, then reads both the counts
 * and the new order.
 */
#include "render/flat_facets.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace eng;
using namespace eng::render;

namespace {

constexpr float kFogStart = 100;

MeshInstance box(Vec3 centre, float size, float alpha = 1) {
  return {glm::scale(glm::translate(Mat4(1.0f), centre), Vec3(size)), Color{0.5f, 0.8f, 0.3f, alpha}};
}

WorldVertex vertex(Vec3 p, float fog = kFogByDistance, Color c = {0.2f, 0.6f, 0.2f, 1}) {
  return {p, Vec3(0, 1, 0), c, fog};
}

class FlatFacetsTest : public ::testing::Test {
 protected:
  FlatFacetsTest() {
    // Every kind gets a unit cube as its bounds, so a box's size is also its side length in the
    // world.
    for (int k = 0; k < kPrimitiveKindCount; ++k) bounds_[size_t(k)] = {Vec3(-0.5f), Vec3(0.5f)};
  }
  std::vector<MeshInstance>& boxes() { return list_.opaque[size_t(SceneDrawList::batchIndex(PrimitiveKind::Box, false))]; }
  FlatFacets sort() { return sortFlatFacets(list_, view_, kFogStart, bounds_); }

  SceneDrawList list_;
  CameraView view_;  // at the origin, looking along +Z
  std::array<std::array<Vec3, 2>, kPrimitiveKindCount> bounds_;
};

TEST_F(FlatFacetsTest, InstancesClearOfTheFogOrWhollyInItComeFirstInTheirOrder) {
  // The first box spans z 98.5 to 100.5 and so crosses the fog start at 100; the one at z 10 ends
  // at 11. The alpha of 2 marks the third as wholly fogged, whatever its distance.
  boxes() = {box(Vec3(0, 0, 99.5f), 2),   // a corner reaches past the start
             box(Vec3(0, 0, 10), 2),      // clear
             box(Vec3(0, 0, 300), 2, 2),  // wholly fogged
             box(Vec3(5, 0, 20), 1)};     // clear
  const FlatFacets flat = sort();
  EXPECT_EQ(flat.inBatch[size_t(SceneDrawList::batchIndex(PrimitiveKind::Box, false))], 3u);
  ASSERT_EQ(boxes().size(), 4u);
  EXPECT_EQ(boxes()[0].model[3].z, 10.0f);
  EXPECT_EQ(boxes()[1].model[3].z, 300.0f);
  EXPECT_EQ(boxes()[2].model[3].z, 20.0f);
  EXPECT_EQ(boxes()[3].model[3].z, 99.5f);
}

TEST_F(FlatFacetsTest, WorldTrianglesOfOneFogComeFirstWhole) {
  const Vec3 a(0, 0, 10), b(1, 0, 10), c(0, 0, 11), far(0, 0, 150);
  const Color other{0.9f, 0.1f, 0.1f, 1};
  // Corners a, b and c lie 10 to 11 units out, before the fog start, and far lies at 150, beyond
  // it. A carried fog of 0 therefore agrees with corners that are clear by distance, while 0.3
  // does not.
  struct Case {
    const char* name;
    std::array<WorldVertex, 3> triangle;
    bool flat;
  } cases[] = {
      {"near", {vertex(a), vertex(b), vertex(c)}, true},
      {"one corner in the fog", {vertex(a), vertex(b), vertex(far)}, false},
      {"carried alike", {vertex(a, 0.4f), vertex(b, 0.4f), vertex(far, 0.4f)}, true},
      {"carried apart", {vertex(a, 0.4f), vertex(b, 0.5f), vertex(c, 0.4f)}, false},
      {"carried clear and clear by distance", {vertex(a, 0.0f), vertex(b), vertex(c)}, true},
      {"carried fog and clear by distance", {vertex(a, 0.3f), vertex(b), vertex(c)}, false},
      {"two colours", {vertex(a), vertex(b), vertex(c, kFogByDistance, other)}, false},
  };
  for (const Case& k : cases) {
    list_.worldTriangles.clear();
    // A smooth triangle first: a flat one must move ahead of it, whole.
    list_.worldTriangles = {vertex(a), vertex(b), vertex(far)};
    list_.worldTriangles.insert(list_.worldTriangles.end(), k.triangle.begin(), k.triangle.end());
    const FlatFacets flat = sort();
    ASSERT_EQ(list_.worldTriangles.size(), 6u) << k.name;
    EXPECT_EQ(flat.worldVertices, k.flat ? 3u : 0u) << k.name;
    // A flat triangle moves ahead of the smooth one to index 0; otherwise both keep their places
    // and it stays at 3.
    const size_t at = k.flat ? 0 : 3;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(list_.worldTriangles[at + i].position, k.triangle[i].position) << k.name;
  }
}

}  // namespace
