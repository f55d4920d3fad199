// The physics world looks only at the colliders and bodies that changed since its last step:
// every way a placement or a switch can change must reach it, or Bullet and the trigger pass
// keep an old copy.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "physics_fixture.h"

namespace eng::test {
namespace {

using Entry = TriggerLog::Entry;
using PhysicsSyncTest = PhysicsFixture;

// Runs an action once from its physics-step hook, as game code that moves things mid-step.
class StepAction : public Behaviour {
 public:
  std::function<void()> action;
  void physicsStep() override {
    if (!action) return;
    auto once = std::move(action);
    action = nullptr;
    once();
  }
};

// Places inside a 10 x 10 x 10 zone at the origin, 2 apart, so that boxes of 1 never touch.
Vec3 slot(int i) { return Vec3(-4.0f + 2.0f * float(i % 5), -2.0f + 2.0f * float(i / 5), 0.0f); }

TEST_F(PhysicsSyncTest, EveryWayAColliderOrBodyMovesReachesATriggerAtRest) {
  GameObject* zone = object("Zone", Vec3(0, 0, 0));
  box(zone, Vec3(10, 10, 10), true);
  TriggerLog* zoneLog = log(zone);
  auto* hook = object("Hook", Vec3(0, 500, 0))->addComponent<StepAction>();
  GameObject* dock = object("Dock", Vec3(0, 0, 0));
  // Everything starts far from the zone, each at a place of its own, at rest.
  int far = 0;
  auto farAway = [&] { return Vec3(100.0f + 10.0f * float(far++), 0, 0); };
  auto solid = [&](std::string name, GameObject* parent = nullptr) {
    GameObject* o = object(std::move(name), parent ? parent->position() : farAway(), parent);
    box(o, Vec3(1, 1, 1));
    return o;
  };
  auto withBody = [&](GameObject* o) {
    body(o, 1.0f, false);
    return o;
  };

  GameObject* direct = solid("Direct");
  GameObject* carrier = object("Carrier", farAway());
  solid("Carried", carrier);
  GameObject* grandparent = object("Grandparent", farAway());
  solid("Grandchild", object("Middle", grandparent->position(), grandparent));
  GameObject* away = object("Away", farAway());
  GameObject* reparented = solid("Reparented", away);
  GameObject* offWhileMoved = solid("OffWhileMoved");
  GameObject* inactive = solid("Inactive");
  GameObject* kinematic = solid("Kinematic");
  body(kinematic)->setKinematic(true);
  GameObject* bodyCarrier = object("BodyCarrier", farAway());
  withBody(solid("CarriedBody", bodyCarrier));
  GameObject* bodyAway = object("BodyAway", farAway());
  GameObject* reparentedBody = withBody(solid("ReparentedBody", bodyAway));
  GameObject* inHook = solid("InHook");
  GameObject* sleeper = withBody(solid("Sleeper"));
  GameObject* inactiveBody = withBody(solid("InactiveBody"));
  step(60);  // everything at rest, the bodies asleep
  ASSERT_TRUE(zoneLog->entries.empty());

  // Each brings one of them to slot(i) before the next step.
  const std::vector<std::pair<std::string, std::function<void(Vec3)>>> changes = {
      {"Direct", [&](Vec3 p) { direct->setPosition(p); }},
      {"Carried", [&](Vec3 p) { carrier->setPosition(p); }},
      {"Grandchild", [&](Vec3 p) { grandparent->setLocalPosition(p); }},
      {"Reparented",
       [&](Vec3 p) {
         reparented->setLocalPosition(p);  // from its old parent's origin: still far off
         step();
         reparented->setParent(dock, false);
       }},
      {"OffWhileMoved",
       [&](Vec3 p) {
         offWhileMoved->getComponent<BoxCollider>()->setEnabled(false);
         step();
         offWhileMoved->setPosition(p);
         step();
         offWhileMoved->getComponent<BoxCollider>()->setEnabled(true);
       }},
      {"Inactive",
       [&](Vec3 p) {
         inactive->setActive(false);
         step();
         inactive->setPosition(p);
         step();
         inactive->setActive(true);
       }},
      {"Kinematic", [&](Vec3 p) { kinematic->setPosition(p); }},
      {"CarriedBody", [&](Vec3 p) { bodyCarrier->setPosition(p); }},
      {"ReparentedBody",
       [&](Vec3 p) {
         reparentedBody->setLocalPosition(p);
         step();
         reparentedBody->setParent(dock, false);
       }},
      {"InHook", [&](Vec3 p) { hook->action = [=] { inHook->setPosition(p); }; }},
      {"Sleeper", [&](Vec3 p) { sleeper->setPosition(p); }},
      {"InactiveBody",
       [&](Vec3 p) {
         inactiveBody->setActive(false);
         step();
         inactiveBody->setPosition(p);
         step();
         inactiveBody->setActive(true);
       }},
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    const auto& [name, change] = changes[i];
    zoneLog->entries.clear();
    step(5);
    change(slot(int(i)));
    step();
    EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{steps(), true, name}})) << name;
  }
}

TEST_F(PhysicsSyncTest, AShelfDestroyedInAStepHookIsGoneFromThatStep) {
  // Destroyed objects go at the end of the frame, but the step they were destroyed in
  // already leaves them out, though nothing moved them: what rests on them falls at once.
  GameObject* shelf = object("Shelf", Vec3(0, -0.5f, 0));
  box(shelf, Vec3(4, 1, 4));
  GameObject* crate = object("Crate", Vec3(0, 0.5f, 0));
  box(crate, Vec3(1, 1, 1));
  RigidBody* crateBody = body(crate);
  auto* hook = object("Hook", Vec3(0, 100, 0))->addComponent<StepAction>();
  step(100);  // at rest, asleep
  ASSERT_NEAR(crate->position().y, 0.5f, 0.05f);
  hook->action = [&] { scene.destroy(shelf); };
  step();
  EXPECT_LT(crateBody->velocity().y, -0.1f);
}

TEST_F(PhysicsSyncTest, ATriggerMovedEveryWaySeesWhatStandsThere) {
  GameObject* target = object("Target", Vec3(0, 0, 0));
  box(target, Vec3(1, 1, 1));
  GameObject* holder = object("Holder", Vec3(50, 0, 0));
  GameObject* zone = object("Zone", Vec3(50, 0, 0), holder);
  BoxCollider* zoneBox = box(zone, Vec3(2, 2, 2), true);
  TriggerLog* zoneLog = log(zone);
  GameObject* elsewhere = object("Elsewhere", Vec3(-50, 0, 0));
  step(5);
  ASSERT_TRUE(zoneLog->entries.empty());

  const std::vector<std::pair<std::string, std::function<void()>>> moves = {
      {"directly", [&] { zone->setPosition(Vec3(0, 0, 0)); }},
      {"through its parent", [&] { holder->setPosition(Vec3(0, 0, 0)); }},
      {"re-parented",
       [&] {
         zone->setParent(elsewhere, false);
         elsewhere->setPosition(Vec3(0, 0, 0));
       }},
      {"moved while off",
       [&] {
         zoneBox->setEnabled(false);
         step();
         zone->setPosition(Vec3(0, 0, 0));
         step();
         zoneBox->setEnabled(true);
       }},
  };
  for (const auto& [how, move] : moves) {
    zoneLog->entries.clear();
    move();
    step();
    EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{steps(), true, "Target"}})) << how;
    // Back out of reach: the contact ends.
    zone->setParent(holder, false);
    zone->setLocalPosition(Vec3(0, 0, 0));
    holder->setPosition(Vec3(50, 0, 0));
    elsewhere->setPosition(Vec3(-50, 0, 0));
    step();
    EXPECT_EQ(zoneLog->entries.back(), (Entry{steps(), false, "Target"})) << how;
  }
}

TEST_F(PhysicsSyncTest, ACrateLandsOnAShelfMovedUnderItEveryWay) {
  // Bullet's copy of a static collider follows its object however it got there; a shelf left
  // where it was lets the crate fall for ever.
  struct ShelfMove {
    std::string how;
    bool onStand;  // starts as a child of a stand far off, at its place relative to the stand
    std::function<void(GameObject* shelf, GameObject* stand, BoxCollider* collider)> move;
  };
  const std::vector<ShelfMove> moves = {
      {"directly", false, [](GameObject* shelf, GameObject*, BoxCollider*) {
         shelf->setPosition(Vec3(shelf->position().x, -0.5f, 0));
       }},
      {"through its parent", true, [](GameObject*, GameObject* stand, BoxCollider*) { stand->setPosition(Vec3(0)); }},
      {"re-parented", true, [](GameObject* shelf, GameObject*, BoxCollider*) { shelf->setParent(nullptr, false); }},
      {"moved while off", true,
       [this](GameObject* shelf, GameObject*, BoxCollider* collider) {
         collider->setEnabled(false);
         step();
         shelf->setParent(nullptr, false);
         step();
         collider->setEnabled(true);
       }},
  };
  std::vector<GameObject*> crates;
  for (size_t i = 0; i < moves.size(); ++i) {
    const float x = 10.0f * float(i);
    GameObject* stand = object("Stand", Vec3(0, 0, 40));
    GameObject* shelf = moves[i].onStand ? scene.createObject("Shelf", stand) : object("Shelf", Vec3(x, -0.5f, 40));
    if (moves[i].onStand) shelf->setLocalPosition(Vec3(x, -0.5f, 0));
    box(shelf, Vec3(4, 1, 4));
    GameObject* crate = object("Crate", Vec3(x, 3, 0));
    box(crate, Vec3(1, 1, 1));
    body(crate);
    crates.push_back(crate);
    step(2);
    moves[i].move(shelf, stand, shelf->getComponent<BoxCollider>());
  }
  step(150);
  for (size_t i = 0; i < moves.size(); ++i) EXPECT_NEAR(crates[i]->position().y, 0.5f, 0.1f) << moves[i].how;
}

}  // namespace
}  // namespace eng::test
