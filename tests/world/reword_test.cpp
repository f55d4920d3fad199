/*
 * Checks how reward pickups are thrown and how long they live, on a scene stepped 50 times a
 * second. Each test stands a spawner up through one helper and calls SpawnVoid with a kind; a
 * pickup that was thrown is then the last of the scene's roots. Where a pickup may be destroyed,
 * the tests hold an ObjectRef, which turns false once the object is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "world_fixture.h"

namespace game::test {
namespace {

using eng::GameObject;
using eng::Vec3;

class RewordTest : public WorldFixture {
 protected:
  // A live spawner standing at `at`, throwing the fixture's reward templates.
  RewordSpawnSC& spawnerAt(Vec3 at) {
    GameObject* o = scene_.createObject("Spawner");
    o->setPosition(at);
    auto* s = o->addComponent<RewordSpawnSC>();
    // A kind is the index in this list, so the order of rewards_ counts: 2 throws GiftBox, while 3
    // is past the end.
    for (auto* r : rewards_) s->RewordObjectBox.push_back(r->ref());
    s->ForseUp = 400;
    s->ForseForward = 200;
    return *s;
  }
};

TEST_F(RewordTest, SpawnVoidThrowsEntryTypeAlongTheSpawnersRandomHeading) {
  rewards_[2]->setLocalPosition(Vec3(3, 1, -2));  // the throw starts at the spawner all the same
  RewordSpawnSC& spawner = spawnerAt(Vec3(5, 2, 5));
  std::vector<float> headings;
  for (int throwNo = 0; throwNo < 4; ++throwNo) {
    SCOPED_TRACE("throw " + std::to_string(throwNo));
    const size_t rootsBefore = scene_.roots().size();
    spawner.SpawnVoid(2);
    ASSERT_EQ(scene_.roots().size(), rootsBefore + 1);
    GameObject* pickup = scene_.roots().back();
    EXPECT_EQ(pickup->name(), "GiftBox(Clone)");
    EXPECT_EQ(pickup->tag(), "AdsTrigger");
    EXPECT_EQ(pickup->localScale(), Vec3(1));
    EXPECT_EQ(pickup->position(), Vec3(5, 2, 5));
    EXPECT_EQ(spawner.object().childCount(), 0u);

    // The turn is a whole number of degrees about world up.
    const Vec3 forward = spawner.object().forward();
    EXPECT_NEAR(forward.y, 0, 1e-6f);
    const float heading = std::atan2(forward.x, forward.z) * eng::kRadToDeg;
    EXPECT_NEAR(heading, std::round(heading), 1e-3f);
    headings.push_back(heading);

    step();
    const Vec3 v = pickup->getComponent<eng::RigidBody>()->velocity();
    const Vec3 flat = glm::normalize(Vec3(v.x, 0, v.z));
    EXPECT_NEAR(glm::dot(flat, forward), 1, 1e-4f) << "thrown along the spawner's forward";
    // One 0.02 s step under a force of 200 gives a body of unit mass 200 * 0.02 = 4 units a
    // second.
    EXPECT_NEAR(glm::length(Vec3(v.x, 0, v.z)), 200 * 0.02f, 1e-3f);
    EXPECT_GT(v.y, 0) << "and up";
  }
  EXPECT_NE(headings[0], headings[1]);
  EXPECT_EQ(scene_.find("MoneyBox(Clone)"), nullptr);
  EXPECT_EQ(scene_.find("OreBox(Clone)"), nullptr);
}

TEST_F(RewordTest, SpawnVoidForAKindWithoutTemplateThrowsNothing) {
  RewordSpawnSC& spawner = spawnerAt(Vec3(0, 2, 0));
  const size_t roots = scene_.roots().size();
  spawner.SpawnVoid(3);
  spawner.SpawnVoid(-1);
  EXPECT_EQ(scene_.roots().size(), roots);
  EXPECT_TRUE(capture_.contains("no reward template for kind 3"));
}

TEST_F(RewordTest, PickupFallsUntouchableFreezesAtAQuarterAndGoesAfterTwentySeconds) {
  // Zero gravity is tried too: the world then does nothing to bring the upward throw back down,
  // yet the pickup must still land within the 500 steps, or 10 s.
  for (bool gravity : {true, false}) {
    SCOPED_TRACE(gravity ? "gravity" : "no gravity");
    physics().setGravity(gravity ? Vec3(0, -9.81f, 0) : Vec3(0));
    RewordSpawnSC& spawner = spawnerAt(Vec3(0, 2, 0));
    const double thrownAt = now();
    spawner.SpawnVoid(2);
    GameObject* pickup = scene_.roots().back();
    const eng::ObjectRef ref = pickup->ref();
    auto& body = *pickup->getComponent<eng::RigidBody>();
    auto& box = *pickup->getComponent<eng::BoxCollider>();
    auto& fall = *pickup->getComponent<RewordPhysics>();

    float seen = pickup->position().y;  // the height the next step's hook sees
    int steps = 0;
    while (fall.enabled() && steps < 500) {
      EXPECT_FALSE(box.enabled()) << "untouchable in flight";
      seen = pickup->position().y;
      step();
      ++steps;
    }
    ASSERT_FALSE(fall.enabled()) << "never landed";
    EXPECT_LE(seen, 0.25f);
    EXPECT_TRUE(box.enabled());
    EXPECT_TRUE(body.isKinematic());
    const Vec3 landed = pickup->position();
    runSeconds(2);
    EXPECT_EQ(pickup->position(), landed) << "frozen where it came down";

    while (now() + 0.02 < thrownAt + 20 - 1e-9) step();
    // The loop above stops 19.98 s after the throw, when the pickup must still exist; two more
    // steps reach 20.02 s, past its end.
    EXPECT_TRUE(ref);
    step(2);
    EXPECT_FALSE(ref);
  }
}

TEST_F(RewordTest, PickupTouchedBeforeItsTimeIsSimplyGone) {
  RewordSpawnSC& spawner = spawnerAt(Vec3(0, 2, 0));
  spawner.SpawnVoid(0);
  const eng::ObjectRef pickup = scene_.roots().back()->ref();
  runSeconds(3);
  scene_.destroy(pickup);
  // Runs on to 23 s after the throw, so that a timer left over from the destroyed pickup would
  // have come due at 20 s.
  runSeconds(20);
  EXPECT_FALSE(pickup);
  EXPECT_EQ(scene_.routines().size(), 0u);
}

}  // namespace
}  // namespace game::test
