/*
 * Exercises collectSceneDraws, which sorts a scene's mesh components into opaque batches, a
 * translucent list and ground shadow blobs. The tests place objects with add(), then collect()
 * runs the collector over the fixture's scene, view and shadow settings and hands back a fresh
 * list to count and inspect. The log and the set of unknown mesh names live in the fixture, so
 * they carry over from one collect() to the next within a test. Table-driven tests swap in a new
 * scene for each case, so that earlier objects don't add to the counts.
 */
#include "render/scene_draw_list.h"

#include <gtest/gtest.h>

#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

using namespace eng;
using namespace eng::render;

namespace {

class SceneDrawListTest : public ::testing::Test {
 protected:
  SceneDrawListTest() {
    registerSceneTypes(types_);
    Services services;
    services.log = &log_;
    scene_ = std::make_unique<Scene>(types_, services);
    // The line of sight passes through the origin: ten steps of (0, -1, 1) lead from this position
    // to it. Nothing here sets viewProjection, so a test that culls must first replace view_ with
    // one made from a Camera.
    view_.position = Vec3(0, 10, -10);
    view_.forward = glm::normalize(Vec3(0, -1, 1));
  }

  // The mesh name doubles as the object's name. The returned component lets a test change what the
  // parameters don't cover, such as castShadow or the enabled flag.
  MeshRenderer* add(const char* mesh, Vec3 position, Vec3 scale = Vec3(1), Color color = {1, 1, 1, 1},
                    GameObject* parent = nullptr) {
    GameObject* o = scene_->createObject(mesh, parent);
    o->setLocalPlacement(position, identityQuat(), scale);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    return r;
  }

  // No frustum is passed, so nothing is culled here; the culling test uses this as its full count.
  SceneDrawList collect() {
    SceneDrawList out;
    collectSceneDraws(*scene_, view_, shadows_, out, unknown_, &log_);
    return out;
  }

  static size_t batch(const SceneDrawList& d, PrimitiveKind k, bool mirrored = false) {
    return d.opaque[size_t(SceneDrawList::batchIndex(k, mirrored))].size();
  }

  // Members are destroyed in reverse order, so scene_ goes before the registry and the log it was
  // built with. Keep it declared after them.
  TypeRegistry types_;
  Log log_;
  std::unique_ptr<Scene> scene_;
  CameraView view_;
  ShadowSettings shadows_;
  std::unordered_set<std::string> unknown_;
};

TEST_F(SceneDrawListTest, GroupsInstancesByMeshWithTheirOwnColours) {
  add("box", Vec3(0, 0.5f, 0), Vec3(1), {1, 0, 0, 1});
  add("box", Vec3(2, 0.5f, 0), Vec3(1), {0, 1, 0, 1});
  add("cone", Vec3(4, 0.5f, 0));
  const SceneDrawList d = collect();
  EXPECT_EQ(batch(d, PrimitiveKind::Box), 2u);
  EXPECT_EQ(batch(d, PrimitiveKind::Cone), 1u);
  EXPECT_EQ(d.opaqueCount(), 3u);
  const auto& boxes = d.opaque[size_t(SceneDrawList::batchIndex(PrimitiveKind::Box, false))];
  // Instances are expected in the order they were added, so red comes before green. In model,
  // column 3 holds the translation.
  EXPECT_EQ(boxes[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(boxes[1].color, (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(boxes[1].model[3].x, 2.0f);
}

TEST_F(SceneDrawListTest, SkipsWhatIsNotShown) {
  add("box", Vec3(0));
  add("box", Vec3(0))->setEnabled(false);
  add("box", Vec3(0), Vec3(1), {1, 1, 1, 0});  // fully transparent
  GameObject* hidden = scene_->createObject("Hidden");
  add("box", Vec3(0), Vec3(1), {1, 1, 1, 1}, hidden);
  // Only the parent is switched off, after the child was added. The child's own flag is untouched,
  // so it must be left out because of its parent.
  hidden->setActive(false);
  EXPECT_EQ(collect().opaqueCount(), 1u);
}

TEST_F(SceneDrawListTest, MirroredPlacementsGoToTheirOwnBatch) {
  // The sign of the scale's product decides: -1 · 1 · 1 is negative and reverses the triangles'
  // winding, while -1 · -1 · 1 is positive and leaves it as it was.
  add("sphere", Vec3(0), Vec3(-1, 1, 1));
  add("sphere", Vec3(0), Vec3(-1, -1, 1));  // two flips: not mirrored
  const SceneDrawList d = collect();
  EXPECT_EQ(batch(d, PrimitiveKind::Sphere, true), 1u);
  EXPECT_EQ(batch(d, PrimitiveKind::Sphere, false), 1u);
}

TEST_F(SceneDrawListTest, TranslucentInstancesAreSortedFarToNear) {
  // Added at z 0, 20 and 8 but expected as 20, 8, 0, so insertion order can't pass. The sphere
  // between the two boxes shows that the sort runs across mesh kinds, as blending needs.
  add("box", Vec3(0, 0, 0), Vec3(1), {1, 1, 1, 0.5f});
  add("box", Vec3(0, 0, 20), Vec3(1), {1, 1, 1, 0.5f});
  add("sphere", Vec3(0, 0, 8), Vec3(1), {1, 1, 1, 0.5f});
  const SceneDrawList d = collect();
  EXPECT_EQ(d.opaqueCount(), 0u);
  ASSERT_EQ(d.transparent.size(), 3u);
  EXPECT_FLOAT_EQ(d.transparent[0].instance.model[3].z, 20.0f);
  EXPECT_EQ(d.transparent[1].kind, PrimitiveKind::Sphere);
  EXPECT_FLOAT_EQ(d.transparent[2].instance.model[3].z, 0.0f);
}

TEST_F(SceneDrawListTest, UnknownMeshIsSkippedAndLoggedOnce) {
  LogCapture capture(log_);
  add("teapot", Vec3(0));
  add("teapot", Vec3(1));
  // Two objects and two passes meet the unknown name four times. Since unknown_ persists between
  // the passes, a single warning is expected.
  EXPECT_EQ(collect().opaqueCount(), 0u);
  EXPECT_EQ(collect().opaqueCount(), 0u);
  size_t warnings = 0;
  for (auto& e : capture.entries())
    if (e.message.find("teapot") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
}

TEST_F(SceneDrawListTest, ShadowBlobsFollowTheCasters) {
  struct Case {
    const char* what;
    const char* mesh;
    Vec3 position, scale;
    bool cast;
    bool expectBlob;
  };
  const Case cases[] = {
      {"a box on the ground", "box", Vec3(0, 0.5f, 0), Vec3(1), true, true},
      {"castShadow off", "box", Vec3(0, 0.5f, 0), Vec3(1), false, false},
      {"a plane", "plane", Vec3(0, 0.01f, 0), Vec3(10, 1, 10), true, false},
      {"a flat tile lying on the ground", "box", Vec3(0, 0.02f, 0), Vec3(2, 0.04f, 2), true, false},
      {"under the ground", "sphere", Vec3(0, -3, 0), Vec3(1), true, false},
      {"far above its own size", "sphere", Vec3(0, 40, 0), Vec3(1), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a new scene, the first case's box would still throw its blob in the cases that
    // expect none.
    scene_ = std::make_unique<Scene>(types_);
    add(c.mesh, c.position, c.scale)->castShadow = c.cast;
    EXPECT_EQ(collect().shadows.size(), c.expectBlob ? 1u : 0u);
  }
}

TEST_F(SceneDrawListTest, BlobsFadeWithHeightAndSpanTheFootprint) {
  add("box", Vec3(0, 0.5f, 0), Vec3(4, 1, 1));
  // Its underside is at 3.0 - 0.5 = 2.5 above the ground, while the first box rests on it. The
  // blob must be fainter but still there.
  add("box", Vec3(10, 3.0f, 0), Vec3(1));
  const SceneDrawList d = collect();
  ASSERT_EQ(d.shadows.size(), 2u);
  const ShadowBlob& wide = d.shadows[0];
  const ShadowBlob& lifted = d.shadows[1];
  // The footprint is 4 to 1; asking only for 3 leaves room for a soft rim. Half-axes of 2 and 0.5
  // that both grow by 0.2 still give 2.2 / 0.7, about 3.1.
  EXPECT_GT(glm::length(wide.axisA), 3.0f * glm::length(wide.axisB));  // long along x, as the box
  EXPECT_FLOAT_EQ(wide.squareness, 1.0f);
  EXPECT_GT(wide.strength, lifted.strength);
  EXPECT_GT(lifted.strength, 0.0f);
}

TEST_F(SceneDrawListTest, LongThinCastersThrowAShadowOfTheirFootprintNotOfTheirLength) {
  struct Case {
    const char* what;
    Vec3 position, scale;
    float longHalf;   // the footprint's half-length on the ground
    float shortHalf;  // and its half-width
  };
  // The width limit used below is the larger of twice shortHalf and 0.5: the fences get 1.0, the
  // very thin board gets 0.5.
  const Case cases[] = {
      {"a fence along x", Vec3(0, 1, 70), Vec3(140, 2, 1), 70, 0.5f},
      {"a fence along z", Vec3(70, 1, 0), Vec3(1, 2, 140), 70, 0.5f},
      {"a board on its edge", Vec3(0, 1, 0), Vec3(6, 2, 0.02f), 3, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene_ = std::make_unique<Scene>(types_);
    add("box", c.position, c.scale);
    const SceneDrawList d = collect();
    ASSERT_EQ(d.shadows.size(), 1u);
    const ShadowBlob& blob = d.shadows[0];
    const float a = glm::length(blob.axisA), b = glm::length(blob.axisB);
    // Either axis may be the long one, depending on how the caster lies, so the lengths are
    // compared by size and not by name.
    const float along = std::max(a, b), across = std::min(a, b);
    // Along, it ends where the caster ends (its soft rim a fraction of the width past it).
    EXPECT_GE(along, c.longHalf);
    EXPECT_LE(along, c.longHalf + 0.5f);
    // Across, a blob may be a little softer than the footprint, never a share of the length.
    EXPECT_LE(across, std::max(2.0f * c.shortHalf, 0.5f));
    EXPECT_GT(across, 0.0f);
    // Centred on the caster, give or take the lean away from the light.
    EXPECT_LT(glm::length(blob.centre - Vec2(c.position.x, c.position.z)), 1.0f);
  }
}

}  // namespace

// Through a camera at (0, 10, -10) looking down at the origin: what lies wholly outside
// the picture is not sent, whatever is partly in it is, and shadows stay either way.
TEST_F(SceneDrawListTest, MeshesOutsideTheViewAreLeftOutButTheirShadowsStay) {
  GameObject* cameraObject = scene_->createObject("Camera");
  cameraObject->setLocalPlacement(Vec3(0, 10, -10), glm::quatLookAtLH(view_.forward, Vec3(0, 1, 0)), Vec3(1));
  auto* camera = cameraObject->addComponent<Camera>();
  // Replaces the whole view, so the culled and the full pass share one camera. The frustum is
  // taken from its viewProjection and must be built after this.
  view_ = cameraViewFor(*camera, Vec2(540, 960));
  const ViewFrustum frustum = ViewFrustum::of(view_.viewProjection);

  add("box", Vec3(0, 0.5f, 0));                          // in the middle of the picture
  add("box", Vec3(0, 0.5f, -30));                        // behind the camera
  add("sphere", Vec3(60, 0.5f, 0));                      // far off to the side
  add("box", Vec3(0, -0.5f, 0), Vec3(400, 1, 400));      // ground reaching past every edge
  add("cylinder", Vec3(0, 0.5f, 1000), Vec3(1), {1, 1, 1, 0.5f});  // beyond the far plane
  add("box", Vec3(4.5f, 0.5f, 0), Vec3(3));              // on the right edge: partly in

  SceneDrawList culled;
  collectSceneDraws(*scene_, view_, shadows_, culled, unknown_, &log_, &frustum);
  const SceneDrawList all = collect();
  // Five opaque objects and one translucent cylinder in all. Culling drops the box behind and the
  // sphere, leaving the middle box, the ground and the edge box.
  EXPECT_EQ(all.opaqueCount(), 5u);
  EXPECT_EQ(all.transparent.size(), 1u);
  EXPECT_EQ(culled.opaqueCount(), 3u);
  EXPECT_EQ(batch(culled, PrimitiveKind::Sphere), 0u);
  EXPECT_TRUE(culled.transparent.empty());
  EXPECT_EQ(culled.shadows.size(), all.shadows.size());
}
