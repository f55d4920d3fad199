// Hooks run in scene order however the scene changes, without laying the order out afresh
// on every change; re-parenting while the scene is walked waits for the walk to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/frame_loop.h"
#include "platform/scene/type_registry.h"
#include "test_types.h"

using namespace eng;

namespace {

// Frame hooks note themselves here; a registered type without fields, so that clones note too.
std::vector<const Component*> seen;

class FrameNoter : public Behaviour {
 public:
  void frame() override { seen.push_back(this); }
  static void describe(TypeBuilder<FrameNoter>&) {}
};

const TypeRegistry& types() {
  static const TypeRegistry r = [] {
    TypeRegistry reg;
    reg.add<FrameNoter>("FrameNoter");
    return reg;
  }();
  return r;
}

// What the frame hooks must run through: the noters of every object not going away, in a
// walk of the scene as it stands.
std::vector<const Component*> sceneOrderOfNoters(Scene& scene) {
  std::vector<const Component*> out;
  scene.forEachObject([&](GameObject& o) {
    if (o.pendingDestroy()) return;
    for (auto& c : o.components())
      if (dynamic_cast<FrameNoter*>(c.get())) out.push_back(c.get());
  });
  return out;
}

GameObject* pick(Random& rng, const std::vector<GameObject*>& all) {
  return all[size_t(rng.range(0, int(all.size()) - 1))];
}

}  // namespace

TEST(SceneOrder, HooksFollowSceneOrderThroughCreatesMovesClonesAndDestroys) {
  Scene scene(types());
  FrameLoop loop(scene);
  auto addNoter = [&](GameObject* o) { o->addComponent<FrameNoter>(); };
  Random rng(7);
  for (int i = 0; i < 20; ++i) addNoter(scene.createObject("seed"));

  uint64_t changes = 0;
  for (int frame = 0; frame < 300; ++frame) {
    std::vector<GameObject*> all;
    scene.forEachObject([&](GameObject& o) {
      if (!o.pendingDestroy()) all.push_back(&o);
    });
    for (int op = 0; op < 8; ++op, ++changes) {
      GameObject* a = pick(rng, all);
      GameObject* b = pick(rng, all);
      switch (rng.range(0, 5)) {
        case 0: addNoter(scene.createObject("child", a)); break;
        case 1: addNoter(scene.createObject("root")); break;
        case 2: a->setParent(b->isDescendantOf(a) ? nullptr : b); break;
        case 3: a->setParent(nullptr); break;
        case 4:
          if (all.size() < 400) scene.clone(*a, rng.range(0, 1) ? b : nullptr);
          break;
        case 5:
          if (all.size() > 30) scene.destroy(a);
          break;
      }
    }
    const std::vector<const Component*> expected = sceneOrderOfNoters(scene);
    seen.clear();
    loop.runFrameSeconds(0.01);  // no physics step: the frame hooks only
    ASSERT_EQ(seen, expected) << "frame " << frame;
  }
  // Kept up to date in place: far fewer whole-scene layouts than changes.
  EXPECT_LT(scene.order().relabels() * 50, changes);
}

TEST(SceneOrder, ReleasedPiecesKeepTheirPlaceAtTheEnd) {
  // Many children leaving their parent for the root one after another, as released pieces do.
  Scene scene(types());
  FrameLoop loop(scene);
  GameObject* node = scene.createObject("Node");
  scene.createObject("After");
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 200; ++i) {
    GameObject* p = scene.createObject("Piece", node);
    p->addComponent<FrameNoter>();
    pieces.push_back(p);
  }
  for (GameObject* p : pieces) {
    p->setParent(nullptr);
    loop.runFrameSeconds(0.01);
    seen.clear();
  }
  const std::vector<const Component*> expected = sceneOrderOfNoters(scene);
  loop.runFrameSeconds(0.01);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(scene.order().relabels(), 0u);
}

TEST(SceneWalk, ReparentingDuringAWalkWaitsUntilItEnds) {
  Scene scene(test::registry());
  GameObject* parent = scene.createObject("P");
  std::vector<GameObject*> kids;
  for (const char* name : {"a", "b", "c", "d"}) kids.push_back(scene.createObject(name, parent));
  GameObject* other = scene.createObject("Q");

  // Moving a sibling that is still to come, and one already seen, while the siblings are walked.
  std::vector<std::string> visited;
  scene.forEachObject([&](GameObject& o) {
    visited.push_back(o.name());
    if (o.name() == "a") kids[1]->setParent(kids[3]);  // b under d
    if (o.name() == "c") kids[0]->setParent(nullptr);  // a to the root
    if (o.name() == "d") scene.createObject("late", &o);
    EXPECT_EQ(kids[1]->parent(), parent) << "moved while the walk runs";
  });
  // "late" was made where the walk had not yet been: it is visited, once.
  EXPECT_EQ(visited, (std::vector<std::string>{"P", "a", "b", "c", "d", "late", "Q"}));
  EXPECT_EQ(kids[1]->parent(), kids[3]);
  EXPECT_EQ(kids[0]->parent(), nullptr);
  EXPECT_EQ(scene.roots().back(), kids[0]);

  // The same inside one subtree, nested in another walk; the moves wait for the outer one.
  visited.clear();
  scene.forEachObject([&](GameObject& o) {
    if (&o != other) return;
    Scene::forEachInSubtree(parent, [&](GameObject& x) {
      visited.push_back(x.name());
      if (x.name() == "c") kids[3]->setParent(other);
    });
    EXPECT_EQ(kids[3]->parent(), parent);
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"P", "c", "d", "late", "b"}));
  EXPECT_EQ(kids[3]->parent(), other);
  EXPECT_EQ(kids[1]->parent(), kids[3]);  // its subtree came along
}

TEST(SceneWalk, MovesAskedDuringAWalkApplyInTurnAndStillRefuseCycles) {
  Scene scene(test::registry());
  GameObject* a = scene.createObject("a");
  GameObject* b = scene.createObject("b");
  GameObject* c = scene.createObject("c");
  scene.forEachObject([&](GameObject& o) {
    if (&o != a) return;
    b->setParent(c);
    c->setParent(b);  // would make a cycle once b is under c: refused when applied
    a->setParent(b);
  });
  EXPECT_EQ(b->parent(), c);
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(a->parent(), b);
}
