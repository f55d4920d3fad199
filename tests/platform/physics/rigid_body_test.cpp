#include <cstring>

#include "physics_fixture.h"

namespace eng::test {
namespace {

constexpr float kDt = 0.02f;

// Gives its body a force and a torque from its physics-step hook, on chosen steps.
class Pusher : public Behaviour {
 public:
  Vec3 force{0, 0, 0};
  Vec3 torque{0, 0, 0};
  int stepsLeft = 1;
  void physicsStep() override {
    if (stepsLeft-- <= 0) return;
    auto* rb = object().getComponent<RigidBody>();
    rb->addForce(force);
    rb->addTorque(torque);
  }
};

using RigidBodyTest = PhysicsFixture;

TEST_F(RigidBodyTest, ForceForOneStepChangesVelocityByForceTimesStepOverMass) {
  struct Case {
    float mass;
    bool colliderOn;
  };
  const Case cases[] = {{1.0f, false}, {0.25f, false}, {4.0f, true}, {0.5f, true}};
  const Vec3 force(10, 0, -4);
  std::vector<RigidBody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    GameObject* o = object("B" + std::to_string(i), Vec3(float(i) * 10, 5, 0));
    bodies.push_back(body(o, cases[i].mass, false));
    box(o, Vec3(0.5f))->setEnabled(cases[i].colliderOn);
    auto* p = o->addComponent<Pusher>();
    p->force = force;
  }
  step();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Vec3 expected = force * kDt / cases[i].mass;
    EXPECT_NEAR(bodies[i]->velocity().x, expected.x, 1e-5f) << i;
    EXPECT_NEAR(bodies[i]->velocity().z, expected.z, 1e-5f) << i;
    EXPECT_EQ(bodies[i]->velocity().y, 0.0f) << i;
  }
  const PhysicsStepStats& s = world().lastStepStats();
  EXPECT_EQ(s.bodies, 4);
  EXPECT_EQ(s.bodiesColliding, 2);
  // The force acted over that one step only.
  step(3);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NEAR(bodies[i]->velocity().x, force.x * kDt / cases[i].mass, 1e-5f) << i;
    // Moved 4 steps at that speed (semi-implicit: the first step already moves).
    EXPECT_NEAR(bodies[i]->object().position().x, float(i) * 10 + 4 * kDt * force.x * kDt / cases[i].mass, 1e-4f) << i;
  }
}

TEST_F(RigidBodyTest, GravityIsAWorldSettingAndPerBody) {
  world().setGravity(Vec3(0, -2, 0));
  RigidBody* falling = body(object("Falling", Vec3(0, 10, 0)));
  RigidBody* floating = body(object("Floating", Vec3(5, 10, 0)), 1.0f, false);
  step(10);
  EXPECT_NEAR(falling->velocity().y, -2 * 10 * kDt, 1e-5f);
  EXPECT_EQ(floating->velocity(), Vec3(0));
  EXPECT_EQ(floating->object().position(), Vec3(5, 10, 0));
}

TEST_F(RigidBodyTest, SwitchingToKinematicFreezesTheBodyWhereItIs) {
  ground();
  GameObject* o = object("Piece", Vec3(0, 20, 0));
  RigidBody* rb = body(o);
  box(o, Vec3(0.5f));
  rb->setAngularVelocity(Vec3(0, 3, 0));
  step(15);
  rb->setKinematic(true);
  const Vec3 frozenAt = o->position();
  const Quat frozenTurn = o->rotation();
  step(25);
  EXPECT_EQ(o->position(), frozenAt);
  EXPECT_EQ(o->rotation(), frozenTurn);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  rb->addForce(Vec3(0, 1000, 0));  // ignored while kinematic
  step();
  EXPECT_EQ(o->position(), frozenAt);
  // Dynamic again: it falls from there, from rest.
  rb->setKinematic(false);
  step();
  EXPECT_NEAR(rb->velocity().y, -9.81f * kDt, 1e-5f);
  EXPECT_NEAR(o->position().y, frozenAt.y - 9.81f * kDt * kDt, 1e-5f);
}

TEST_F(RigidBodyTest, AKinematicBodyFollowsItsTransform) {
  GameObject* o = object("Carried", Vec3(0, 3, 0));
  RigidBody* rb = body(o);
  box(o, Vec3(1));
  rb->setKinematic(true);
  step();
  o->setPosition(Vec3(4, 3, 0));
  step(5);
  EXPECT_EQ(o->position(), Vec3(4, 3, 0));
  // A dynamic box dropped onto it rests on it.
  GameObject* d = object("Dropped", Vec3(4, 5, 0));
  body(d);
  box(d, Vec3(0.5f));
  step(100);
  EXPECT_NEAR(d->position().y, 3.5f + 0.25f, 0.05f);
}

TEST_F(RigidBodyTest, ABodyWithoutAnActiveColliderFallsThroughTheGround) {
  ground();
  GameObject* ghost = object("Ghost", Vec3(-2, 3, 0));
  body(ghost);
  BoxCollider* ghostCollider = box(ghost, Vec3(0.5f));
  ghostCollider->setEnabled(false);
  GameObject* solid = object("Solid", Vec3(2, 3, 0));
  body(solid);
  box(solid, Vec3(0.5f));
  GameObject* bare = object("NoCollider", Vec3(6, 3, 0));
  body(bare);
  step(100);
  EXPECT_LT(ghost->position().y, -10.0f);
  EXPECT_LT(bare->position().y, -10.0f);
  EXPECT_NEAR(solid->position().y, 0.25f, 0.03f);
  // Only the solid one (and the ground) is in the collision world.
  EXPECT_EQ(world().lastStepStats().bodies, 3);
  EXPECT_EQ(world().lastStepStats().bodiesColliding, 1);
}

TEST_F(RigidBodyTest, ABodysCollidersScaleWithItsObject) {
  ground();
  GameObject* o = object("Crate", Vec3(0, 3, 0));
  o->setLocalScale(Vec3(2, 2, 2));
  body(o);
  box(o, Vec3(1, 1, 1));
  step(150);
  EXPECT_NEAR(o->position().y, 1.0f, 0.03f);
  EXPECT_EQ(o->lossyScale(), Vec3(2, 2, 2));
}

// A money piece: thrown up with its collider off, switched on once it comes down below 4.
class FallingPiece : public Behaviour {
 public:
  void physicsStep() override {
    if (object().position().y > 4) return;
    object().getComponent<BoxCollider>()->setEnabled(true);
    setEnabled(false);
  }
};

TEST_F(RigidBodyTest, ACollidersSwitchedOnOnTheWayDownLands) {
  ground();
  GameObject* o = object("Dollar", Vec3(0, 6, 0));
  RigidBody* rb = body(o);
  box(o, Vec3(0.4f))->setEnabled(false);
  rb->addForce(Vec3(0, 600, 0));  // 12 units a second up
  o->addComponent<FallingPiece>();
  step(30);
  EXPECT_GT(o->position().y, 4.0f);  // still flying, collider off
  EXPECT_EQ(world().lastStepStats().bodiesColliding, 0);
  step(150);
  EXPECT_NEAR(o->position().y, 0.2f, 0.03f);
  EXPECT_EQ(world().lastStepStats().bodiesColliding, 1);
}

TEST_F(RigidBodyTest, HugeTorqueLeavesTheAngularSpeedAtTheCap) {
  struct Case {
    float cap;
    bool colliderOn;
  };
  const Case cases[] = {{7.0f, false}, {7.0f, true}, {2.5f, false}};
  std::vector<RigidBody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    GameObject* o = object("Diamond" + std::to_string(i), Vec3(float(i) * 5, 50, 0));
    RigidBody* rb = body(o, 1.0f, false);
    if (cases[i].cap != 7.0f) rb->setMaxAngularVelocity(cases[i].cap);
    box(o, Vec3(0.3f))->setEnabled(cases[i].colliderOn);
    auto* p = o->addComponent<Pusher>();
    p->torque = Vec3(0, 0, 100.0f * 180 * 1000);
    p->stepsLeft = 20;
    bodies.push_back(rb);
  }
  EXPECT_EQ(bodies[0]->maxAngularVelocity(), 7.0f);  // the default
  for (int n = 0; n < 20; ++n) {
    step();
    for (size_t i = 0; i < std::size(cases); ++i)
      ASSERT_NEAR(glm::length(bodies[i]->angularVelocity()), cases[i].cap, cases[i].cap * 1e-5f) << i << " step " << n;
  }
  // Still in place: nothing threw it off the map.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(glm::length(bodies[i]->object().position() - Vec3(float(i) * 5, 50, 0)), 0.0f, 1e-3f);
}

TEST_F(RigidBodyTest, PlacementsSetByCodeMoveTheBodyAndKeepItsVelocity) {
  GameObject* parent = object("Parent", Vec3(0, 0, 0));
  GameObject* o = object("Piece", Vec3(1, 10, 0), parent);
  RigidBody* rb = body(o, 1.0f, false);
  rb->setVelocity(Vec3(1, 0, 0));
  step();
  EXPECT_NEAR(o->position().x, 1 + kDt, 1e-6f);
  o->setPosition(Vec3(-5, 2, 3));  // set by code
  step();
  EXPECT_NEAR(o->position().x, -5 + kDt, 1e-6f);
  EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
  parent->setPosition(Vec3(0, 100, 0));  // a parent's move carries it along
  step();
  EXPECT_NEAR(o->position().y, 102, 1e-4f);
  // Detached, it keeps its world placement and goes on from there.
  o->setParent(nullptr);
  step();
  EXPECT_NEAR(o->position().y, 102, 1e-4f);
  EXPECT_NEAR(o->position().x, -5 + 3 * kDt, 1e-4f);
}

TEST_F(RigidBodyTest, ABodyDoesNotCollideWithTheCollidersOfItsOwnChildren) {
  GameObject* o = object("Token", Vec3(0, 10, 0));
  RigidBody* rb = body(o, 1.0f, false);
  box(o, Vec3(1));
  GameObject* child = object("Handle", Vec3(0.3f, 10, 0), o);
  box(child, Vec3(1));  // overlaps the body's own box
  step(50);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  EXPECT_EQ(o->position(), Vec3(0, 10, 0));
  // Other bodies still meet it: one dropped on it rests on its top (it floats free, so the
  // weight slowly pushes both down).
  GameObject* other = object("Other", Vec3(0.3f, 12, 0));
  body(other);
  box(other, Vec3(0.5f));
  step(60);
  EXPECT_GT(other->position().y, o->position().y + 0.5f + 0.25f - 0.05f);
  EXPECT_LT(other->position().y, 11.0f);
}

TEST_F(RigidBodyTest, ABodyAtRestSleepsAndAForceWakesIt) {
  ground();
  GameObject* o = object("Box", Vec3(0, 0.5f, 0));
  RigidBody* rb = body(o);
  box(o, Vec3(1));
  step(200);
  EXPECT_TRUE(rb->isSleeping());
  const Vec3 rest = o->position();
  rb->addForce(Vec3(0, 2000, 0));
  step();
  EXPECT_FALSE(rb->isSleeping());
  EXPECT_GT(o->position().y, rest.y);
}

// Steps with every body asleep skip Bullet's work; a kinematic body moved by code is awake
// and must still shove what sleeps in its way, and a sleeping pile must stay as it lies.
TEST_F(RigidBodyTest, AKinematicBodyMovedIntoASleepingBoxShovesIt) {
  ground();
  GameObject* o = object("Box", Vec3(0, 0.5f, 0));
  RigidBody* rb = body(o);
  box(o, Vec3(1));
  GameObject* paddle = object("Paddle", Vec3(-3, 0.5f, 0));
  body(paddle)->setKinematic(true);
  box(paddle, Vec3(0.5f, 1, 2));
  step(300);
  ASSERT_TRUE(rb->isSleeping());
  const Vec3 rest = o->position();
  step(100);
  EXPECT_EQ(o->position(), rest);  // asleep all along: not a hair moved
  for (int i = 0; i < 60; ++i) {
    paddle->setPosition(paddle->position() + Vec3(0.05f, 0, 0));
    step();
  }
  EXPECT_GT(o->position().x, rest.x + 0.5f);
}

TEST(RigidBodySleep, ABodyAtRestSleepsAfterTheWorldsSleepDelay) {
  struct Case {
    float delay;  // seconds
    int asleepBy;  // steps
    int awakeAt;
  };
  for (const Case c : {Case{0.5f, 40, 20}, Case{2.0f, 120, 90}}) {
    TypeRegistry types;
    registerPhysicsTypes(types);
    Scene scene(types);
    FrameLoop loop(scene);
    scene.system<PhysicsWorld>().setSleepDelay(c.delay);
    GameObject* g = scene.createObject("Ground");
    g->setPosition(Vec3(0, -0.5f, 0));
    g->addComponent<BoxCollider>()->setSize(Vec3(10, 1, 10));
    GameObject* o = scene.createObject("Box");
    o->setPosition(Vec3(0, 0.5f, 0));
    auto* rb = o->addComponent<RigidBody>();
    o->addComponent<BoxCollider>();
    loop.runFixedFrames(uint64_t(c.awakeAt), 50);
    EXPECT_FALSE(rb->isSleeping()) << c.delay;
    loop.runFixedFrames(uint64_t(c.asleepBy - c.awakeAt), 50);
    EXPECT_TRUE(rb->isSleeping()) << c.delay;
  }
}

// Shapes that change while bodies touch: the body stays in the world, so its contacts must
// follow the new shape (box to compound and back) and what rests on a resized static rises.
TEST_F(RigidBodyTest, ShapesChangedWhileTouchingKeepTheirContacts) {
  ground();
  GameObject* crate = object("Crate", Vec3(0, 0.5f, 0));
  body(crate);
  BoxCollider* crateBox = box(crate, Vec3(1));
  GameObject* plinth = object("Plinth", Vec3(5, 0.25f, 0));
  BoxCollider* plinthBox = box(plinth, Vec3(2, 0.5f, 2));
  GameObject* top = object("Top", Vec3(5, 1.0f, 0));
  body(top);
  box(top, Vec3(1));
  step(100);
  ASSERT_NEAR(crate->position().y, 0.5f, 0.03f);
  ASSERT_NEAR(top->position().y, 1.0f, 0.03f);

  crateBox->setSize(Vec3(2));  // grows into the ground: pushed up
  plinthBox->setSize(Vec3(2, 1.5f, 2));  // reaches up into the box on it: the box rises
  step(150);
  EXPECT_NEAR(crate->position().y, 1.0f, 0.05f);
  EXPECT_NEAR(top->position().y, 1.5f, 0.05f);

  crateBox->setCenter(Vec3(0, 0.5f, 0));  // one offset child: a compound now
  step(150);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
  crateBox->setCenter(Vec3(0));
  crateBox->setSize(Vec3(1));
  step(150);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
  EXPECT_EQ(world().lastStepStats().bodiesColliding, 2);
}

TEST_F(RigidBodyTest, WhatRestsOnAColliderFallsWhenItIsSwitchedOff) {
  GameObject* shelf = object("Shelf", Vec3(0, 2, 0));
  BoxCollider* shelfBox = box(shelf, Vec3(4, 0.5f, 4));
  GameObject* o = object("Box", Vec3(0, 2.75f, 0));
  RigidBody* rb = body(o);
  box(o, Vec3(1));
  step(200);
  ASSERT_TRUE(rb->isSleeping());
  shelfBox->setEnabled(false);
  step(20);
  EXPECT_LT(o->position().y, 2.0f);
}

// Twenty boxes thrown and spun onto the ground, colliders switched on as they come down.
std::vector<Vec3> runPile() {
  TypeRegistry types;
  registerPhysicsTypes(types);
  Scene scene(types);
  FrameLoop loop(scene);
  GameObject* g = scene.createObject("Ground");
  g->setPosition(Vec3(0, -0.5f, 0));
  g->addComponent<BoxCollider>()->setSize(Vec3(50, 1, 50));
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 20; ++i) {
    GameObject* o = scene.createObject("P" + std::to_string(i));
    o->setPosition(Vec3(float(i % 5) * 0.3f, 5 + float(i / 5) * 0.2f, float(i % 3) * 0.2f));
    auto* rb = o->addComponent<RigidBody>();
    o->addComponent<BoxCollider>()->setSize(Vec3(0.4f));
    o->addComponent<FallingPiece>();
    o->getComponent<BoxCollider>()->setEnabled(false);
    rb->addForce(Vec3(float(i - 10) * 20, 800, 120));
    rb->addTorque(Vec3(0, 0, 100.0f * float(i * 17 % 360 - 180)));
    pieces.push_back(o);
  }
  loop.runFixedFrames(200, 50);
  std::vector<Vec3> out;
  for (auto* o : pieces) {
    out.push_back(o->position());
    const Quat q = o->rotation();
    out.push_back(Vec3(q.x, q.y, q.z));
  }
  return out;
}

TEST(RigidBodyDeterminism, TwoIdenticalScenesGiveBitIdenticalPlacements) {
  const std::vector<Vec3> a = runPile();
  const std::vector<Vec3> b = runPile();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
  // And they did land: a pile near the ground, not a spray off the map.
  for (size_t i = 0; i < a.size(); i += 2) {
    EXPECT_GT(a[i].y, 0.0f) << i;
    EXPECT_LT(a[i].y, 3.0f) << i;
  }
}

}  // namespace
}  // namespace eng::test
