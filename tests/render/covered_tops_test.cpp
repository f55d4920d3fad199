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
      {"fog coming on across it", Vec3(0, 30, -20), box(Vec3(0, -0.65f, 50), Vec3(300, 1, 300)),
       box(Vec3(0, -0.5f, 0), Vec3(80, 1, 80))},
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
