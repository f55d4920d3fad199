/*
 * Checks how a scene stores, finds and places its objects: transforms under a parent, lookups by
 * name, path, tag and component type, handles that outlive their target, and the active state
 * inherited from parents. Most tests build a tiny scene with known answers. The tag test instead
 * makes random changes and compares the lookup with a plain walk of the scene after each one.
 * Destruction has two stages, a mark and a later flush, and several tests depend on what is
 * visible between them.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "test_types.h"

using namespace eng;

namespace {

// Compares by component with a tolerance, since rotations go through floating point and rarely
// land on exact values.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(SceneObjects, HierarchyChildrenByIndexAndWorldTransform) {
  Scene scene(test::registry());
  GameObject* root = scene.createObject("Root");
  root->setLocalPosition({10, 0, 0});
  root->setLocalRotation(quatFromEulerDegrees({0, 90, 0}));
  root->setLocalScale({2, 2, 2});
  GameObject* a = scene.createObject("A", root);
  GameObject* b = scene.createObject("B", root);
  b->setLocalPosition({0, 0, 1});

  ASSERT_EQ(root->childCount(), 2u);
  EXPECT_EQ(root->child(0), a);
  EXPECT_EQ(root->child(1), b);
  // An index past the last child gives null rather than failing.
  EXPECT_EQ(root->child(2), nullptr);
  // A yaw of 90 degrees turns +Z into +X; the parent's scale doubles the offset.
  expectNear(b->position(), {12, 0, 0});
  expectNear(b->forward(), {1, 0, 0});
  expectNear(b->right(), {0, 0, -1});
  expectNear(b->up(), {0, 1, 0});

  // Placing in world space works back through the parent: (10,5,0) less the root's (10,0,0) is
  // (0,5,0), the yaw leaves Y alone, and the scale of 2 halves it to 2.5.
  b->setPosition({10, 5, 0});
  expectNear(b->localPosition(), {0, 2.5f, 0});
  expectNear(b->position(), {10, 5, 0});
}

TEST(SceneObjects, SetParentKeepsWorldPlacementOrLocalValues) {
  Scene scene(test::registry());
  GameObject* p = scene.createObject("P");
  p->setLocalPosition({5, 0, 0});
  p->setLocalRotation(quatFromEulerDegrees({0, 180, 0}));
  GameObject* c = scene.createObject("C");
  c->setLocalPosition({1, 2, 3});

  // With true the world position stays and the local values are recomputed; with false, as below,
  // the local values stay and the world position follows from the new parent.
  c->setParent(p, true);
  expectNear(c->position(), {1, 2, 3});
  EXPECT_EQ(p->child(0), c);

  c->setParent(nullptr, false);
  c->setLocalPosition({1, 2, 3});
  c->setParent(p, false);
  // Local (1,2,3) under a parent at x=5 turned half way round.
  expectNear(c->position(), {4, 2, -3});
  // A parent never goes under its own child.
  p->setParent(c, true);
  EXPECT_EQ(p->parent(), nullptr);
}

TEST(SceneObjects, FindByNamePathAndTagInSceneOrder) {
  Scene scene(test::registry());
  GameObject* first = scene.createObject("Group");
  GameObject* second = scene.createObject("Group");
  // The first leaf made goes under the second group, so creation order and scene order differ and
  // the checks can tell them apart.
  GameObject* t1 = scene.createObject("Leaf", second);
  GameObject* t2 = scene.createObject("Leaf", first);
  GameObject* t3 = scene.createObject("Other");
  for (auto* o : {t1, t2, t3}) o->setTag("Tree");

  // Scene order: roots in order, each followed by its subtree.
  auto all = scene.findAllWithTag("Tree");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], t2);
  EXPECT_EQ(all[1], t1);
  EXPECT_EQ(all[2], t3);
  EXPECT_EQ(scene.findWithTag("Tree"), t2);
  EXPECT_EQ(scene.find("Leaf"), t2);
  // Both groups share the name; the path leads to the leaf under the first one.
  EXPECT_EQ(scene.findByPath("Group/Leaf"), t2);
  EXPECT_EQ(scene.findByPath("Other"), t3);
  EXPECT_EQ(scene.findByPath("Group/Missing"), nullptr);

  // Inactive objects are left out unless asked for.
  first->setActive(false);
  EXPECT_EQ(scene.findAllWithTag("Tree").size(), 2u);
  EXPECT_EQ(scene.findAllWithTag("Tree", true).size(), 3u);
  // With the first group inactive its leaf is passed over, and the search by name goes on to the
  // next match.
  EXPECT_EQ(scene.find("Leaf"), t1);
}

// Finding all of a tag agrees with a walk of the whole scene through tags given, taken
// away and given back, re-parenting, clones, destruction and slots reused by new objects.
TEST(SceneObjects, FindAllWithTagFollowsRetagsMovesAndDestroys) {
  Scene scene(test::registry());
  // A fixed seed repeats the same sequence of changes on each run, so the round number in a
  // failure message can be reproduced.
  Random rng(7);
  // Handles rather than pointers, because a flush may delete a picked object's children along with
  // it.
  std::vector<ObjectRef> objects;
  const char* tags[] = {"", "A", "B"};
  // The reference answer: a full walk that leaves out marked objects, and inactive ones unless
  // asked for. The order matters too, as the vectors are compared element by element.
  auto walked = [&](std::string_view tag, bool inactive) {
    std::vector<GameObject*> out;
    scene.forEachObject([&](GameObject& o) {
      if (o.tag() == tag && !o.pendingDestroy() && (inactive || o.activeInHierarchy())) out.push_back(&o);
    });
    return out;
  };
  auto pick = [&]() -> GameObject* {
    if (objects.empty()) return nullptr;
    return objects[size_t(rng.range(0, int(objects.size())))].get();
  };
  for (int round = 0; round < 400; ++round) {
    GameObject* o = pick();
    switch (rng.range(0, 7)) {
      case 0:
      // A null pick makes a root; otherwise the new object goes under the picked one.
      case 1: objects.push_back(scene.createObject("N", o)->ref()); break;
      case 2:
        if (o) o->setTag(tags[rng.range(0, 3)]);
        break;
      case 3:
        // The second pick may be o itself or lie below it, so this relies on setParent refusing
        // cycles.
        if (GameObject* p = pick(); o && p) o->setParent(rng.range(0, 2) ? p : nullptr, true);
        break;
      case 4:
        if (o) objects.push_back(scene.clone(*o, o->parent())->ref());
        break;
      case 5:
        if (o) o->setActive(!o->activeSelf());
        break;
      case 6:
        if (o) scene.destroy(o);
        // Flushing only some of the time leaves marked objects in the scene for later rounds,
        // where the lookup has to skip them.
        if (rng.range(0, 2)) scene.flushDestroys();
        break;
    }
    // Removes handles emptied by a flush; objects that are marked but not yet flushed stay in the
    // pool.
    std::erase_if(objects, [](const ObjectRef& r) { return !r; });
    for (const char* tag : {"A", "B"})
      for (bool inactive : {false, true}) {
        ASSERT_EQ(scene.findAllWithTag(tag, inactive), walked(tag, inactive)) << "round " << round << " tag " << tag;
      }
  }
}

// Lookups by type remember each class's answer; asked through bases and derived classes in
// turn, on objects whose components come in different orders, they agree with dynamic_cast.
TEST(SceneObjects, ComponentLookupsByTypeFindDerivedKindsInOrder) {
  struct LoudRecorder : test::Recorder {};
  Scene scene(test::registry());
  GameObject* a = scene.createObject("A");
  // Attached before the recorder, so a lookup through the common base Behaviour must return the
  // linker.
  auto* linker = a->addComponent<test::Linker>();
  auto* loud = a->addComponent<LoudRecorder>();
  GameObject* b = scene.createObject("B");
  auto* plain = b->addComponent<test::Recorder>();
  GameObject* c = scene.createObject("C");
  auto* loud2 = c->addComponent<LoudRecorder>();
  auto* plain2 = c->addComponent<test::Recorder>();
  // The second round repeats the same questions, so an answer remembered wrongly in the first one
  // shows up here.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first asked" : "answered from memory");
    EXPECT_EQ(b->getComponent<LoudRecorder>(), nullptr);
    EXPECT_EQ(a->getComponent<test::Recorder>(), loud);
    EXPECT_EQ(a->getComponent<LoudRecorder>(), loud);
    EXPECT_EQ(b->getComponent<test::Recorder>(), plain);
    EXPECT_EQ(a->getComponent<Behaviour>(), linker);
    EXPECT_EQ(b->getComponent<test::Linker>(), nullptr);
    // A lookup by base class also returns derived components, in the order they were attached.
    EXPECT_EQ(c->getComponents<test::Recorder>(), (std::vector<test::Recorder*>{loud2, plain2}));
    EXPECT_EQ(c->getComponents<LoudRecorder>(), std::vector<LoudRecorder*>{loud2});
    EXPECT_EQ(c->getComponent<Component>(), loud2);
  }
}

TEST(SceneObjects, HandlesReadEmptyAfterDeferredDestroy) {
  Scene scene(test::registry());
  GameObject* o = scene.createObject("Doomed");
  GameObject* child = scene.createObject("Child", o);
  auto* rec = child->addComponent<test::Recorder>();
  ObjectRef ref = o->ref();
  ObjectRef childRef = child->ref();
  Ref<test::Recorder> recRef(rec);

  scene.destroy(o);
  // Still there until the end of the frame, but marked.
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->pendingDestroy());
  // Marking the parent marks its child as well, without a separate destroy call.
  EXPECT_TRUE(childRef->pendingDestroy());
  scene.flushDestroys();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(scene.objectCount(), 0u);

  // A recycled slot does not revive old handles.
  GameObject* fresh = scene.createObject("Fresh");
  // The new object sits in the old one's slot, so the index alone cannot tell the two apart.
  EXPECT_EQ(fresh->id().index, ref.id().index);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(fresh->ref());
}

TEST(SceneObjects, TypedRefOverAnUntypedOneChecksTheType) {
  Scene scene(test::registry());
  GameObject* o = scene.createObject("Both");
  auto* rec = o->addComponent<test::Recorder>();
  auto* linker = o->addComponent<test::Linker>();

  // The target is alive but of another type, so the typed reference reads as empty instead of
  // giving a miscast pointer.
  Ref<test::Recorder> wrong(ComponentRef{linker});
  EXPECT_FALSE(wrong);
  EXPECT_EQ(wrong.get(), nullptr);

  Ref<test::Recorder> right(ComponentRef{rec});
  EXPECT_EQ(right.get(), rec);
  Ref<eng::Behaviour> base(ComponentRef{linker});  // a base class of the target is its type too
  EXPECT_EQ(base.get(), linker);
}

TEST(SceneObjects, ActiveInHierarchyFollowsParents) {
  Scene scene(test::registry());
  GameObject* a = scene.createObject("A");
  GameObject* b = scene.createObject("B", a);
  GameObject* c = scene.createObject("C", b);
  // Turned off by its own flag, so c stays inactive when a comes back on, while b, switched off
  // only through a, returns with it.
  c->setActive(false);
  a->setActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  a->setActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());
  // Moving an active object under an inactive parent deactivates it at once.
  GameObject* off = scene.createObject("Off");
  off->setActive(false);
  b->setParent(off, true);
  EXPECT_FALSE(b->activeInHierarchy());
}

using SceneObjectsDeathTest = ::testing::Test;

TEST(SceneObjectsDeathTest, MistakesAtTheSceneBoundaryNameThemselves) {
  // In this style googletest runs the test binary again for each death check instead of carrying
  // on from a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Scene one(test::registry()), other(test::registry());
  GameObject* here = one.createObject("Here");
  GameObject* there = other.createObject("There");
  EXPECT_DEATH(one.createObject("Child", there), "created an object under a parent of another scene");
  EXPECT_DEATH(here->setParent(there), "re-parented an object under a parent of another scene");
  EXPECT_DEATH(other.destroy(here), "destroyed an object through a scene it does not belong to");
  EXPECT_DEATH(here->attachComponent(nullptr), "attached a null component");
  ObjectRef gone;
  EXPECT_DEATH((void)gone->name(), "used an empty object reference");
  Ref<test::Recorder> none;
  EXPECT_DEATH((void)none->label, "used an empty component reference");
  // A registry of its own, so the duplicate name does not touch the one the other tests share.
  TypeRegistry twice;
  twice.add<test::Recorder>("Recorder");
  EXPECT_DEATH(twice.add<test::Linker>("Recorder"), "registered a type name twice");
}
