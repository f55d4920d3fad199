#include "render/camera_view.h"

#include <gtest/gtest.h>

#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"

using namespace eng;
using namespace eng::render;

namespace {

class CameraViewTest : public ::testing::Test {
 protected:
  CameraViewTest() {
    registerSceneTypes(types_);
    scene_ = std::make_unique<Scene>(types_);
  }
  Camera* camera(const char* name, Vec3 position, Vec3 target, GameObject* parent = nullptr) {
    GameObject* o = scene_->createObject(name, parent);
    o->setPosition(position);
    o->lookAt(target);
    return o->addComponent<Camera>();
  }
  TypeRegistry types_;
  std::unique_ptr<Scene> scene_;
};

// The world is left-handed: a camera looking along +Z has +X on its right and +Y up.
// The picture must not be mirrored.
TEST_F(CameraViewTest, LooksAlongPlusZWithPlusXOnTheRight) {
  const CameraView v = cameraViewFor(*camera("Cam", Vec3(0), Vec3(0, 0, 1)), Vec2(540, 960));
  const auto centre = projectToScreen(v, Vec3(0, 0, 10));
  const auto right = projectToScreen(v, Vec3(2, 0, 10));
  const auto up = projectToScreen(v, Vec3(0, 2, 10));
  ASSERT_TRUE(centre && right && up);
  EXPECT_NEAR(centre->pixels.x, 270.0f, 0.01f);
  EXPECT_NEAR(centre->pixels.y, 480.0f, 0.01f);
  EXPECT_NEAR(centre->depth, 10.0f, 1e-4f);
  EXPECT_GT(right->pixels.x, centre->pixels.x);
  EXPECT_LT(up->pixels.y, centre->pixels.y);  // screen y grows downward
  EXPECT_FALSE(projectToScreen(v, Vec3(0, 0, -5)));   // behind
  EXPECT_FALSE(projectToScreen(v, Vec3(0, 0, 0.1f))); // before the near plane
}

// The meshes wind so that a face seen from outside is clockwise on the screen; the
// renderer culls with that. A box's face toward the camera must come out clockwise.
TEST_F(CameraViewTest, FacesTowardTheCameraWindClockwiseOnTheScreen) {
  const CameraView v = cameraViewFor(*camera("Cam", Vec3(1, 3, -6), Vec3(0)), Vec2(540, 960));
  // The box's -Z face, counter-clockwise seen from outside (cross(b - a, c - a) = -Z).
  const Vec3 a(-0.5f, -0.5f, -0.5f), b(-0.5f, 0.5f, -0.5f), c(0.5f, 0.5f, -0.5f);
  ASSERT_LT(glm::cross(b - a, c - a).z, 0.0f);
  const auto pa = projectToScreen(v, a), pb = projectToScreen(v, b), pc = projectToScreen(v, c);
  ASSERT_TRUE(pa && pb && pc);
  // In y-down screen pixels a positive signed area is clockwise as the player sees it.
  const Vec2 e1 = pb->pixels - pa->pixels, e2 = pc->pixels - pa->pixels;
  EXPECT_GT(e1.x * e2.y - e1.y * e2.x, 0.0f);
}

TEST_F(CameraViewTest, TakesTheCameraWithTheHighestPriority) {
  camera("Stray", Vec3(0), Vec3(0, 0, 1));
  GameObject* rig = scene_->createObject("Rig");
  GameObject* arm = scene_->createObject("Arm", rig);
  Camera* wanted = camera("Cam", Vec3(0, 5, -5), Vec3(0), arm);
  wanted->priority = 1;
  camera("Later", Vec3(0), Vec3(0, 0, 1))->priority = 1;  // equals: the first in scene order
  EXPECT_EQ(findSceneCamera(*scene_), wanted);
}

TEST_F(CameraViewTest, FallsBackToTheFirstActiveCamera) {
  EXPECT_EQ(findSceneCamera(*scene_), nullptr);
  Camera* off = camera("Off", Vec3(0), Vec3(0, 0, 1));
  off->object().setActive(false);
  Camera* on = camera("On", Vec3(0), Vec3(0, 0, 1));
  EXPECT_EQ(findSceneCamera(*scene_), on);
  // A camera of higher priority that is switched off does not hide the others.
  off->priority = 5;
  Camera* disabled = camera("Disabled", Vec3(0), Vec3(0, 0, 1));
  disabled->priority = 5;
  disabled->setEnabled(false);
  EXPECT_EQ(findSceneCamera(*scene_), on);
}

}  // namespace
