#include "render/covered_tops.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace eng;
using namespace eng::render;

namespace {

MeshInstance box(Vec3 centre, Vec3 size, Color color = {0.5f, 0.8f, 0.3f, 1}) {
  return {glm::scale(glm::translate(Mat4(1.0f), centre), size), color};
}

class CoveredTopsTest : public ::testing::Test {
 protected:
  CoveredTopsTest() {
    view_.position = Vec3(0, 30, -20);
    view_.forward = glm::normalize(Vec3(0, -1, 1));
  }
  std::vector<MeshInstance>& boxes() { return list_.opaque[size_t(SceneDrawList::batchIndex(PrimitiveKind::Box, false))]; }
  std::vector<MeshInstance>& planes() {
    return list_.opaque[size_t(SceneDrawList::batchIndex(PrimitiveKind::Plane, false))];
  }
  size_t split() { return splitCoveredTops(list_, view_, fog_); }

  // The area of the split box's top still drawn: its pieces face up; its sides face sideways.
  float topArea(float height) {
    float area = 0;
    for (const MeshInstance& p : planes()) {
      if (std::abs(p.model[3].y - height) > 1e-4f || p.model[1].y < 0.5f) continue;
      area += glm::length(Vec3(p.model[0])) * glm::length(Vec3(p.model[2]));
    }
    return area;
  }

  SceneDrawList list_;
  CameraView view_;
  Vec2 fog_{150, 320};
};

}  // namespace

// An island: grass over a wider beach over the sea; the beach's top shows as a rim only.
TEST_F(CoveredTopsTest, ABoxTopInsideAnotherIsDrawnAsItsSidesAndWhatShows) {
  boxes().push_back(box(Vec3(0, -0.5f, 0), Vec3(80, 1, 80)));                      // grass
  boxes().push_back(box(Vec3(0, -0.56f, 0), Vec3(83, 1, 83), {0.9f, 0.85f, 0.6f, 1}));  // beach
  ASSERT_EQ(split(), 1u);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_FLOAT_EQ(boxes()[0].model[3].y, -0.5f);  // the grass stays a box
  // Four sides and the four strips of the rim round the grass.
  EXPECT_EQ(planes().size(), 8u);
  EXPECT_NEAR(topArea(-0.06f), 83.0f * 83.0f - 80.0f * 80.0f, 0.5f);
  for (const MeshInstance& p : planes()) {
    EXPECT_EQ(p.color, (Color{0.9f, 0.85f, 0.6f, 1}));
    // Unmirrored placements whose plane faces away from the box's middle.
    EXPECT_GT(glm::determinant(glm::mat3(p.model)), 0.0f);
    EXPECT_GE(glm::dot(Vec3(p.model[1]), Vec3(p.model[3]) - Vec3(0, -0.56f, 0)), 0.0f);
  }
}

TEST_F(CoveredTopsTest, NothingChangesWhereTheSplitCouldShow) {
  struct Case {
    const char* what;
    Vec3 camera;
    MeshInstance lower, upper;
  } cases[] = {
      {"camera below the top", Vec3(0, -0.3f, -60), box(Vec3(0, -0.56f, 0), Vec3(83, 1, 83)),
       box(Vec3(0, -0.5f, 0), Vec3(80, 1, 80))},
      {"tops level", Vec3(0, 30, -20), box(Vec3(0, -0.5f, 0), Vec3(83, 1, 83)), box(Vec3(0, -0.5f, 0), Vec3(80, 1, 80))},
      {"upper box above the top", Vec3(0, 30, -20), box(Vec3(0, -0.5f, 0), Vec3(83, 1, 83)),
       box(Vec3(0, 0.5f, 0), Vec3(2, 1, 2))},
      {"apart", Vec3(0, 30, -20), box(Vec3(0, -0.56f, 0), Vec3(10, 1, 10)), box(Vec3(50, -0.5f, 0), Vec3(10, 1, 10))},
      {"turned", Vec3(0, 30, -20),
       {glm::scale(glm::rotate(glm::translate(Mat4(1.0f), Vec3(0, -0.56f, 0)), 0.3f, Vec3(0, 1, 0)), Vec3(83, 1, 83)),
        {1, 1, 1, 1}},
       box(Vec3(0, -0.5f, 0), Vec3(80, 1, 80))},
      {"camera inside the upper box", Vec3(0, 1, 0), box(Vec3(0, -0.56f, 0), Vec3(83, 1, 83)),
       box(Vec3(0, 0, 0), Vec3(20, 4, 20))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list_.clear();
    view_.position = c.camera;
    boxes() = {c.lower, c.upper};
    EXPECT_EQ(split(), 0u);
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(planes().empty());
    EXPECT_TRUE(list_.worldTriangles.empty());
  }
}

// Far out, where every corner is in the fog, the pieces are marked to stay in it: their
// own corners may lie nearer than the box's.
TEST_F(CoveredTopsTest, ABoxWhollyInTheFogKeepsItsPiecesInIt) {
  view_.position = Vec3(0, 30, -2000);
  boxes().push_back(box(Vec3(0, -0.5f, 0), Vec3(80, 1, 80)));
  boxes().push_back(box(Vec3(0, -0.65f, 0), Vec3(600, 1, 600), {0.25f, 0.56f, 0.82f, 1}));
  ASSERT_EQ(split(), 1u);
  EXPECT_FALSE(planes().empty());
  for (const MeshInstance& p : planes()) EXPECT_EQ(p.color.a, kWhollyFoggedAlpha);
  EXPECT_NEAR(topArea(-0.15f), 600.0f * 600.0f - 80.0f * 80.0f, 5.0f);
}

// The sea under an island, its fog coming on across it: taken at the corners and spread
// over the top's two triangles. The pieces of its top are cut along those triangles and
// carry the fog each one spread there, so the picture keeps its colours.
TEST_F(CoveredTopsTest, ABoxWhoseFogChangesAcrossItKeepsThatFogInItsPieces) {
  const Vec3 seaCentre(0, -0.65f, 50), seaSize(300, 1, 300);
  boxes().push_back(box(Vec3(0, -0.5f, 0), Vec3(80, 1, 80)));
  boxes().push_back(box(seaCentre, seaSize, {0.25f, 0.56f, 0.82f, 1}));
  ASSERT_EQ(split(), 1u);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_TRUE(planes().empty());
  const auto& v = list_.worldTriangles;
  ASSERT_EQ(v.size() % 3, 0u);

  // The top's corners and their fog; the box mesh cuts its top from (-x, -z) to (+x, +z).
  const float top = seaCentre.y + 0.5f;
  const Vec2 lo(seaCentre.x - 150, seaCentre.z - 150), hi(seaCentre.x + 150, seaCentre.z + 150);
  auto fog = [&](Vec2 p) { return fogAt(view_, fog_, Vec3(p.x, top, p.y)); };
  const float fLoLo = fog(lo), fHiHi = fog(hi), fLoHi = fog({lo.x, hi.y}), fHiLo = fog({hi.x, lo.y});
  ASSERT_GT(std::max({fLoLo, fHiHi, fLoHi, fHiLo}), 0.0f);
  ASSERT_LT(std::min({fLoLo, fHiHi, fLoHi, fHiLo}), 1.0f);
  // Spread over the triangle the point lies in.
  auto spread = [&](Vec2 p) {
    const float u = (p.x - lo.x) / 300, w = (p.y - lo.y) / 300;
    return w >= u ? fLoLo + u * (fHiHi - fLoHi) + w * (fLoHi - fLoLo)   // the (-x, +z) half
                  : fLoLo + u * (fHiLo - fLoLo) + w * (fHiHi - fHiLo);  // the (+x, -z) half
  };

  float topArea = 0;
  size_t sides = 0;
  for (size_t i = 0; i < v.size(); i += 3) {
    const Vec3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    const Vec3 facing = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(facing, v[i].normal), 0.0f);  // front faces out, as the box's own
    for (size_t k = i; k < i + 3; ++k) EXPECT_EQ(v[k].color, (Color{0.25f, 0.56f, 0.82f, 1}));
    if (v[i].normal.y < 0.5f) {
      ++sides;
      for (size_t k = i; k < i + 3; ++k) EXPECT_EQ(v[k].fog, kFogByDistance);
      continue;
    }
    topArea += facing.y * 0.5f;
    // Wholly in one half of the top, off the island.
    const Vec2 mid = (Vec2(a.x, a.z) + Vec2(b.x, b.z) + Vec2(c.x, c.z)) / 3.0f;
    EXPECT_FALSE(std::abs(mid.x) < 40 && std::abs(mid.y) < 40);
    const bool upperHalf = (mid.y - lo.y) >= (mid.x - lo.x);
    for (size_t k = i; k < i + 3; ++k) {
      const Vec2 p(v[k].position.x, v[k].position.z);
      EXPECT_FLOAT_EQ(v[k].position.y, top);
      EXPECT_TRUE(upperHalf ? (p.y - lo.y) >= (p.x - lo.x) - 1e-3f : (p.y - lo.y) <= (p.x - lo.x) + 1e-3f);
      EXPECT_NEAR(v[k].fog, spread(p), 1e-4f);
    }
  }
  EXPECT_EQ(sides, 8u);
  EXPECT_NEAR(topArea, 300.0f * 300.0f - 80.0f * 80.0f, 5.0f);
}
