#include <functional>
#include <string>

#include "physics_fixture.h"

namespace eng::test {
namespace {

using Entry = TriggerLog::Entry;

class CharacterMoverTest : public PhysicsFixture {
 protected:
  CharacterMover* player(Vec3 at) {
    GameObject* o = object("Player", at);
    o->setTag("Player");
    auto* m = o->addComponent<CharacterMover>();
    m->setRadius(0.5f);
    m->setHeight(2.0f);
    return m;
  }
  // A wall whose face toward -x is at x = 4.5, 10 long in z.
  GameObject* wall() {
    GameObject* w = object("Wall", Vec3(5, 0, 0));
    box(w, Vec3(1, 4, 10));
    return w;
  }
};

TEST_F(CharacterMoverTest, StopsAtASolidBox) {
  wall();
  CharacterMover* m = player(Vec3(0, 0, 0));
  const Vec3 moved = m->move(Vec3(10, 0, 0));
  EXPECT_TRUE(m->hitLastMove());
  // Its capsule ends a skin width short of the face.
  EXPECT_NEAR(m->object().position().x, 4.0f - m->skinWidth(), 0.01f);
  EXPECT_EQ(moved, m->object().position());
  EXPECT_EQ(m->object().position().y, 0.0f);
  // Pushing on does not get it through.
  for (int i = 0; i < 20; ++i) m->move(Vec3(0.5f, 0, 0));
  EXPECT_LT(m->object().position().x, 4.0f);
  // And it can walk away again.
  m->move(Vec3(-1, 0, 0));
  EXPECT_NEAR(m->object().position().x, 3.0f - m->skinWidth(), 0.02f);
  EXPECT_FALSE(m->hitLastMove());
}

TEST_F(CharacterMoverTest, SlidesAlongAWall) {
  wall();
  CharacterMover* m = player(Vec3(3.9f, 0, 0));
  m->move(Vec3(1, 0, 1));
  EXPECT_TRUE(m->hitLastMove());
  EXPECT_LT(m->object().position().x, 4.0f);
  EXPECT_GT(m->object().position().z, 0.9f);  // the part along the wall goes on
  // Walking diagonally into the wall step by step, as the game does, slides along it.
  for (int i = 0; i < 40; ++i) {
    m->move(Vec3(0.1f, 0, 0.1f));
    step();
  }
  EXPECT_LT(m->object().position().x, 4.0f);
  EXPECT_GT(m->object().position().z, 4.5f);
}

TEST_F(CharacterMoverTest, StopsInACorner) {
  wall();
  GameObject* side = object("Side", Vec3(0, 0, 5));
  box(side, Vec3(10, 4, 1));  // face toward -z at z = 4.5
  CharacterMover* m = player(Vec3(0, 0, 0));
  for (int i = 0; i < 60; ++i) m->move(Vec3(0.2f, 0, 0.2f));
  EXPECT_NEAR(m->object().position().x, 4.0f, 0.05f);
  EXPECT_NEAR(m->object().position().z, 4.0f, 0.05f);
}

TEST_F(CharacterMoverTest, IgnoresTriggersAndDynamicBodiesYetTriggersSeeIt) {
  GameObject* zone = object("PayZone", Vec3(3, 0, 0));
  box(zone, Vec3(2, 2, 2), true);
  TriggerLog* zoneLog = log(zone);
  GameObject* piece = object("Piece", Vec3(6, 0, 0));
  body(piece, 1.0f, false);
  box(piece, Vec3(0.5f));
  CharacterMover* m = player(Vec3(0, 0, 0));
  m->move(Vec3(3, 0, 0));
  EXPECT_FALSE(m->hitLastMove());
  EXPECT_EQ(m->object().position(), Vec3(3, 0, 0));
  step();
  EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{1, true, "Player"}}));
  m->move(Vec3(6, 0, 0));  // through the piece
  EXPECT_FALSE(m->hitLastMove());
  EXPECT_EQ(m->object().position(), Vec3(9, 0, 0));
  step();
  EXPECT_EQ(zoneLog->entries.back(), (Entry{2, false, "Player"}));
}

TEST_F(CharacterMoverTest, AKinematicBodyBlocksItAndWhatItCarriesDoesNot) {
  GameObject* gate = object("Gate", Vec3(5, 0, 0));
  body(gate)->setKinematic(true);
  box(gate, Vec3(1, 4, 4));
  CharacterMover* m = player(Vec3(0, 0, 0));
  box(&m->object(), Vec3(3, 3, 3));  // a solid collider on the player itself
  box(object("Shield", Vec3(1, 0, 0), &m->object()), Vec3(1, 3, 3));  // and one it carries
  step();
  m->move(Vec3(10, 0, 0));
  EXPECT_TRUE(m->hitLastMove());
  EXPECT_NEAR(m->object().position().x, 4.0f - m->skinWidth(), 0.01f);
}

TEST_F(CharacterMoverTest, ACapsuleSwitchedOnAroundItLetsItWalkOutButNotIn) {
  CharacterMover* m = player(Vec3(0, 0, 0));
  // A fresh tree stands where the player is.
  GameObject* tree = object("Tree", Vec3(0.6f, 0, 0));
  capsule(tree, 0.5f, 3.0f);
  step();
  m->move(Vec3(0.3f, 0, 0));  // deeper in: blocked
  EXPECT_LE(m->object().position().x, 0.0f);
  m->move(Vec3(-3, 0, 0));  // away: free
  EXPECT_NEAR(m->object().position().x, -3.0f, 1e-4f);
  m->move(Vec3(5, 0, 0));  // and back against it from outside
  EXPECT_NEAR(m->object().position().x, 0.6f - 1.0f - m->skinWidth(), 0.01f);
}

TEST_F(CharacterMoverTest, WalksOverTheGroundItsCapsuleDipsInto) {
  ground();
  wall();
  // The capsule reaches 0.2 below the ground's top.
  CharacterMover* m = player(Vec3(0, 0.8f, 0));
  for (int i = 0; i < 30; ++i) {
    m->move(Vec3(0.05f, 0, 0.1f));
    step();
  }
  EXPECT_NEAR(m->object().position().x, 1.5f, 1e-3f);
  EXPECT_NEAR(m->object().position().z, 3.0f, 1e-3f);
  EXPECT_NEAR(m->object().position().y, 0.8f, 1e-3f);
  // The wall still stops it.
  for (int i = 0; i < 60; ++i) m->move(Vec3(0.1f, 0, 0));
  EXPECT_NEAR(m->object().position().x, 4.0f - m->skinWidth(), 0.01f);
}

TEST_F(CharacterMoverTest, SwitchedOffItDoesNotMove) {
  CharacterMover* m = player(Vec3(0, 0, 0));
  m->setEnabled(false);
  EXPECT_EQ(m->move(Vec3(1, 0, 0)), Vec3(0));
  EXPECT_EQ(m->object().position(), Vec3(0));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// A solid that comes near the mover between two of its moves, in the same frame (no physics
// step between): the second move must stop at it. The gate's face toward the mover ends up a
// little over a metre ahead, well inside what the first move already looked around.
struct ArrivingSolid {
  const char* name;
  // Makes the gate in its state before the change; `worker` is the mover's object.
  std::function<GameObject*(Scene&, GameObject* worker)> make;
  std::function<void(Scene&, GameObject* gate)> change;
};

class MoverMeetsWhatArrives : public CharacterMoverTest, public ::testing::WithParamInterface<ArrivingSolid> {};

constexpr float kGateX = 1.6f;  // its face toward the mover at 1.1

TEST_P(MoverMeetsWhatArrives, OnItsNextMove) {
  CharacterMover* m = player(Vec3(0, 0, 0));
  GameObject* gate = GetParam().make(scene, &m->object());
  step();
  m->move(Vec3(0.1f, 0, 0));
  ASSERT_FALSE(m->hitLastMove());
  GetParam().change(scene, gate);
  m->move(Vec3(0.8f, 0, 0));
  EXPECT_TRUE(m->hitLastMove());
  const float face = gate->position().x - 0.5f;
  EXPECT_NEAR(m->object().position().x, face - 0.5f - m->skinWidth(), 0.01f);
}

GameObject* gateAt(Scene& scene, Vec3 at, GameObject* parent = nullptr) {
  GameObject* g = scene.createObject("Gate", parent);
  g->setPosition(at);
  return g;
}

void solidBox(GameObject* o) { o->addComponent<BoxCollider>()->setSize(Vec3(1, 4, 4)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, MoverMeetsWhatArrives,
    ::testing::Values(
        ArrivingSolid{"Created", [](Scene& scene, GameObject*) { return gateAt(scene, Vec3(kGateX, 0, 0)); },
                      [](Scene&, GameObject* g) { solidBox(g); }},
        ArrivingSolid{"MovedIn",
                      [](Scene& scene, GameObject*) {
                        GameObject* g = gateAt(scene, Vec3(40, 0, 0));
                        solidBox(g);
                        return g;
                      },
                      [](Scene&, GameObject* g) { g->setPosition(Vec3(kGateX, 0, 0)); }},
        ArrivingSolid{"SwitchedOn",
                      [](Scene& scene, GameObject*) {
                        GameObject* g = gateAt(scene, Vec3(kGateX, 0, 0));
                        solidBox(g);
                        g->getComponent<BoxCollider>()->setEnabled(false);
                        return g;
                      },
                      [](Scene&, GameObject* g) { g->getComponent<BoxCollider>()->setEnabled(true); }},
        ArrivingSolid{"ActivatedIn",
                      [](Scene& scene, GameObject*) {
                        GameObject* g = gateAt(scene, Vec3(kGateX, 0, 0));
                        solidBox(g);
                        g->setActive(false);
                        return g;
                      },
                      [](Scene&, GameObject* g) { g->setActive(true); }},
        ArrivingSolid{"PutDownByTheWorker",  // carried until now: it rode along and never blocked
                      [](Scene& scene, GameObject* worker) {
                        GameObject* g = gateAt(scene, Vec3(kGateX, 0, 0), worker);
                        solidBox(g);
                        return g;
                      },
                      [](Scene&, GameObject* g) { g->setParent(nullptr, true); }},
        ArrivingSolid{"MadeKinematic",
                      [](Scene& scene, GameObject*) {
                        GameObject* g = gateAt(scene, Vec3(kGateX, 0, 0));
                        auto* b = g->addComponent<RigidBody>();
                        b->setUseGravity(false);
                        solidBox(g);
                        return g;
                      },
                      [](Scene&, GameObject* g) { g->getComponent<RigidBody>()->setKinematic(true); }},
        ArrivingSolid{"KinematicMovedIn",
                      [](Scene& scene, GameObject*) {
                        GameObject* g = gateAt(scene, Vec3(0, 0, 30));
                        g->addComponent<RigidBody>()->setKinematic(true);
                        solidBox(g);
                        return g;
                      },
                      [](Scene&, GameObject* g) { g->setPosition(Vec3(kGateX, 0, 0)); }}),
    [](const ::testing::TestParamInfo<ArrivingSolid>& i) { return std::string(i.param.name); });

// What stood in the way and goes between two moves no longer stops the second (a component
// destroyed alone goes at the end of the frame: from the next frame on).
struct LeavingSolid {
  const char* name;
  bool kinematic;  // the gate is a kinematic body, not a static collider
  std::function<void(Scene&, GameObject* gate)> change;
  bool atOnce = true;
};

class MoverPassesWhatLeaves : public CharacterMoverTest, public ::testing::WithParamInterface<LeavingSolid> {};

TEST_P(MoverPassesWhatLeaves, OnItsNextMove) {
  CharacterMover* m = player(Vec3(0, 0, 0));
  GameObject* gate = gateAt(scene, Vec3(kGateX, 0, 0));
  solidBox(gate);
  if (GetParam().kinematic) gate->addComponent<RigidBody>()->setKinematic(true);
  step();
  m->move(Vec3(0.8f, 0, 0));
  ASSERT_TRUE(m->hitLastMove());
  GetParam().change(scene, gate);
  if (GetParam().atOnce) {
    m->move(Vec3(0.8f, 0, 0));
    EXPECT_FALSE(m->hitLastMove());
  }
  step();  // and the step after frees what went
  m->move(Vec3(0.8f, 0, 0));
  EXPECT_FALSE(m->hitLastMove());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoverPassesWhatLeaves,
    ::testing::Values(
        LeavingSolid{"Destroyed", false, [](Scene& scene, GameObject* g) { scene.destroy(g); }},
        LeavingSolid{"ColliderDestroyed", false,
                     [](Scene& scene, GameObject* g) { scene.destroy(g->getComponent<BoxCollider>()); }, false},
        LeavingSolid{"SwitchedOff", false,
                     [](Scene&, GameObject* g) { g->getComponent<BoxCollider>()->setEnabled(false); }},
        LeavingSolid{"MovedAway", false, [](Scene&, GameObject* g) { g->setPosition(Vec3(0, 0, 40)); }},
        LeavingSolid{"KinematicDestroyed", true, [](Scene& scene, GameObject* g) { scene.destroy(g); }},
        LeavingSolid{"MadeDynamic", true,
                     [](Scene&, GameObject* g) { g->getComponent<RigidBody>()->setKinematic(false); }}),
    [](const ::testing::TestParamInfo<LeavingSolid>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace eng::test
