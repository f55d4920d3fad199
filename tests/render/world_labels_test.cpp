#include "render/world_labels.h"

#include <gtest/gtest.h>

#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/text_label_3d.h"
#include "platform/ui/ui_types.h"

using namespace eng;
using namespace eng::render;

namespace {

class WorldLabelsTest : public ::testing::Test {
 protected:
  WorldLabelsTest() {
    registerSceneTypes(types_);
    registerUiTypes(types_);
    scene_ = std::make_unique<Scene>(types_);
    GameObject* cam = scene_->createObject("Cam");
    cam->lookAt(Vec3(0, 0, 1));
    view_ = cameraViewFor(*cam->addComponent<Camera>(), Vec2(500, 1000));
  }
  TextLabel3D* label(const char* text, Vec3 at, float size = 1) {
    GameObject* o = scene_->createObject(text);
    o->setPosition(at);
    auto* l = o->addComponent<TextLabel3D>();
    l->text = text;
    l->size = size;
    return l;
  }
  TypeRegistry types_;
  std::unique_ptr<Scene> scene_;
  CameraView view_;
};

TEST_F(WorldLabelsTest, ShrinkWithDistanceAndComeFarToNear) {
  label("near", Vec3(0, 0, 5));
  label("far", Vec3(0, 0, 10));
  label("behind", Vec3(0, 0, -5));
  label("<color=#FF0000FF>red</color>", Vec3(1, 0, 20))->color = Color{1, 1, 1, 0.5f};
  const auto labels = collectWorldLabels(*scene_, view_);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].runs[0].text, "red");
  EXPECT_EQ(labels[0].runs[0].color, (Color{1, 0, 0, 0.5f}));  // the label's alpha fades its tags
  EXPECT_EQ(labels[1].runs[0].text, "far");
  EXPECT_EQ(labels[2].runs[0].text, "near");
  EXPECT_NEAR(labels[2].pixelHeight, 2.0f * labels[1].pixelHeight, 1e-3f);
  // 1 world unit at depth 5 with a 50° view over 1000 pixels.
  EXPECT_NEAR(labels[2].pixelHeight, 1000.0f / (2.0f * std::tan(25.0f * kDegToRad)) / 5.0f, 0.01f);
  EXPECT_NEAR(labels[2].centre.x, 250.0f, 0.01f);
}

// A label is tested for depth one line height nearer than its object, so what it is
// written on never cuts it; what stands nearer than that hides it.
TEST_F(WorldLabelsTest, TestedForDepthOneLineNearerThanItsObject) {
  auto clipDepth = [&](Vec3 p) {
    const Vec4 clip = view_.viewProjection * Vec4(p, 1.0f);
    return clip.z / clip.w;
  };
  label("small", Vec3(0, 0, 10), 0.5f);
  label("big", Vec3(1, 0, 10), 2.0f)->object().setLocalScale(Vec3(1, 2, 1));
  label("close", Vec3(0, 0, 1.5f), 2.0f);  // its line reaches past the near plane
  const auto labels = collectWorldLabels(*scene_, view_);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_NEAR(labels[0].testDepth, clipDepth(Vec3(0, 0, 9.5f)), 1e-5f);
  EXPECT_NEAR(labels[1].testDepth, clipDepth(Vec3(1, 0, 6)), 1e-5f);
  EXPECT_LT(labels[1].testDepth, labels[0].testDepth);
  EXPECT_GT(labels[0].testDepth, clipDepth(Vec3(0, 0, 9)));  // a worker a unit in front hides it
  EXPECT_EQ(labels[2].testDepth, -1.0f);  // nothing hides it
}

TEST_F(WorldLabelsTest, LeavesOutWhatCannotBeRead) {
  label("", Vec3(0, 0, 5));
  label("tiny", Vec3(0, 0, 5), 0.001f);
  label("clear", Vec3(0, 0, 5))->color.a = 0;
  label("off", Vec3(0, 0, 5))->setEnabled(false);
  EXPECT_TRUE(collectWorldLabels(*scene_, view_).empty());
}

}  // namespace
