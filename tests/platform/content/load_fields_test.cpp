/*
 * Loads JSON scenes, from a fixture file or inline text, into a Scene built on the test registry,
 * then compares the live objects with what was written. The first test walks from the returned
 * roots to their children and components, using pointers found there to check references between
 * objects. The second reads hook order from a journal shared through a global pointer, and the
 * third loads below an existing object. Success is asserted before the result is dereferenced.
 */
#include <gtest/gtest.h>

#include "content_test_types.h"
#include "platform/content/scene_loader.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"

using namespace eng;
using test::Everything;
using test::Probe;

namespace {
// A quaternion and its negation describe the same turn, so the sign of the dot product is dropped.
// For unit quaternions, equal rotations give 1 or -1, and both pass.
void expectSameRotation(Quat a, Quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }
}  // namespace

TEST(LoadFields, EveryFieldKindTransformAndSettings) {
  Scene scene(test::registry());
  SceneLoadResult r = loadSceneFile(scene, test::fixture("every_field.json"));
  ASSERT_TRUE(r) << formatErrors(r.error());
  // Larger than 4294967295, so a seed cut to 32 bits would fail here.
  EXPECT_EQ(r->settings.seed, 12345678901u);
  EXPECT_EQ(r->settings.gravity, Vec3(0, -20, 0));
  EXPECT_EQ(r->counts.objects, 3u);
  // Hub has Everything, MeshRenderer and Probe, its child has two Probes, and the second root has
  // a BoxCollider and a RigidBody: 3 + 2 + 2 = 7.
  EXPECT_EQ(r->counts.components, 7u);
  ASSERT_EQ(r->roots.size(), 2u);

  GameObject* hub = r->roots[0].get();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->name(), "Hub");
  EXPECT_EQ(hub->tag(), "GameController");
  EXPECT_EQ(hub->localPosition(), Vec3(1, 2, 3));
  expectSameRotation(hub->localRotation(), quatFromEulerDegrees({0, 90, 0}));
  EXPECT_EQ(hub->localScale(), Vec3(2));
  GameObject* leaf = hub->child(0);
  ASSERT_NE(leaf, nullptr);
  EXPECT_FALSE(leaf->activeSelf());
  EXPECT_EQ(leaf->localScale(), Vec3(1, 2, 3));
  expectSameRotation(leaf->localRotation(), glm::angleAxis(kPi / 2, Vec3(0, 1, 0)));
  EXPECT_EQ(r->roots[1]->name(), "Second");

  auto* e = hub->getComponent<Everything>();
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->type(), nullptr);
  EXPECT_EQ(e->type()->name, "Everything");
  EXPECT_EQ(e->Health, 40.0f);  // inherited from the registered base
  EXPECT_TRUE(e->Flag);
  EXPECT_EQ(e->Count, -7);
  EXPECT_EQ(e->Speed, 2.5f);
  EXPECT_EQ(e->Title, "Привет");
  EXPECT_EQ(e->Size, Vec2(1, 2));
  EXPECT_EQ(e->Offset, Vec3(0.5f, -1, 4));
  EXPECT_EQ(e->Rect, Vec4(1, 2, 3, 4));
  expectSameRotation(e->Turn, quatFromEulerDegrees({90, 0, 0}));
  // GLM's constructor takes w first, so this is z = 1, w = 0: a half turn about z.
  expectSameRotation(e->Exact, Quat(0, 0, 0, 1));  // {"quaternion": [x, y, z, w]}, normalised
  EXPECT_EQ(e->Tint, (Color{1, 0.5f, 0, 1}));
  EXPECT_NEAR(e->HexTint.r, 1.0f, 1e-6f);
  EXPECT_NEAR(e->HexTint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(e->Target.get(), leaf);
  EXPECT_FALSE(e->Nothing);
  auto leafProbes = leaf->getComponents<Probe>();
  ASSERT_EQ(leafProbes.size(), 2u);
  EXPECT_EQ(e->Buddy.get(), leafProbes[1]);        // "index": 1
  EXPECT_EQ(e->BuddyByType.get(), leafProbes[0]);  // type taken from the field, "path" down from hub
  EXPECT_EQ(e->Counts, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(e->Weights, (std::vector<float>{0.25f, 1}));
  EXPECT_EQ(e->Names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(e->Points, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
  ASSERT_EQ(e->Objects.size(), 3u);
  EXPECT_EQ(e->Objects[0].get(), hub);
  // An empty entry keeps its place in the list; were it dropped, the leaf would sit at index 1 and
  // the size would be 2.
  EXPECT_FALSE(e->Objects[1]);
  EXPECT_EQ(e->Objects[2].get(), leaf);
  ASSERT_EQ(e->Probes.size(), 2u);
  EXPECT_EQ(e->Probes[0].get(), leafProbes[0]);
  EXPECT_EQ(e->Probes[1].get(), leafProbes[1]);
  EXPECT_EQ(e->scaled(), 6.0f);  // through the property's setter
  EXPECT_EQ(leafProbes[1]->hits, 4);

  GameObject* second = r->roots[1].get();
  auto* box = second->getComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(e->Wall.get(), box);  // a BoxCollider registered as a Collider
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->size(), Vec3(1, 2, 3));
  EXPECT_EQ(box->center(), Vec3(0, 1, 0));
  auto* body = second->getComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass(), 2.0f);
  EXPECT_TRUE(body->isKinematic());

  auto* mesh = hub->getComponent<MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mesh, "cylinder");
  // 0x66 is 102, so the green channel is 102 / 255 = 0.4.
  EXPECT_NEAR(mesh->color.g, 0x66 / 255.0f, 1e-6f);
  EXPECT_FALSE(mesh->castShadow);
  auto* off = hub->getComponent<Probe>();
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->enabled());
}

TEST(LoadFields, BehavioursWakeOnlyOnceTheWholeFileIsInPlace) {
  test::Journal j;
  // Set before loading, since the awake and enable hooks run inside loadSceneText. The pointer is
  // cleared at the end because the journal is a local that later tests must not write to.
  test::journal() = &j;
  Scene scene(test::registry());
  const char* text = R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "fields": {"label": "a"}}]},
    {"name": "B", "components": [{"type": "Probe", "fields": {"label": "b"}},
                                 {"type": "Probe", "enabled": false, "fields": {"label": "off"}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe", "fields": {"label": "hidden"}}]}
  ]})";
  SceneLoadResult r = loadSceneText(scene, text, "wake.json");
  ASSERT_TRUE(r) << formatErrors(r.error());
  // Labels were set before any hook ran; the disabled one only woke, the hidden one not at all.
  EXPECT_EQ(j, (test::Journal{"a:awake", "b:awake", "off:awake", "a:enable", "b:enable"}));
  // Loading leaves starts pending, which is why the list above has none. They run in file order
  // here, so b comes last.
  scene.runPendingStarts();
  EXPECT_EQ(j.back(), "b:start");
  test::journal() = nullptr;
}

TEST(LoadFields, LoadsUnderAParentAndBesideWhatIsThere) {
  Scene scene(test::registry());
  GameObject* level = scene.createObject("Level");
  SceneLoadOptions options;
  options.parent = level;
  SceneLoadResult r = loadSceneText(scene, R"({"objects": [{"name": "X"}, {"name": "Y"}]})", "part.json", options);
  ASSERT_TRUE(r) << formatErrors(r.error());
  // Both top-level objects of the file hang under Level in file order, and the size must hold
  // before child(1) is read. They are still listed in roots although they have a parent.
  ASSERT_EQ(level->childCount(), 2u);
  EXPECT_EQ(level->child(1)->name(), "Y");
  EXPECT_EQ(scene.findByPath("Level/X"), r->roots[0].get());
}
