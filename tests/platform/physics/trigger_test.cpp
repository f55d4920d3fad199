#include <functional>
#include <set>
#include <string>

#include "physics_fixture.h"
#include "platform/base/random.h"

namespace eng::test {
namespace {

using Entry = TriggerLog::Entry;
using TriggerTest = PhysicsFixture;

// Moves its object by `delta` every physics step, as game code does with a carried volume.
class Walker : public Behaviour {
 public:
  Vec3 delta{0, 0, 0};
  void physicsStep() override { object().setPosition(object().position() + delta); }
};

TEST_F(TriggerTest, ACapsuleSweptThroughABoxTriggerEntersAndExitsAtTheRightSteps) {
  GameObject* zone = object("PayZone", Vec3(0, 0, 0));
  box(zone, Vec3(2, 2, 2), true);
  TriggerLog* zoneLog = log(zone);
  // Moves 0.1 a step from x = -5.05: first touches at x = -1.45 (step 36), last at 1.45 (step 65).
  GameObject* walker = object("Walker", Vec3(-5.05f, 0, 0));
  RigidBody* rb = body(walker, 1.0f, false);
  capsule(walker, 0.5f, 2.0f);
  rb->setVelocity(Vec3(5, 0, 0));
  TriggerLog* walkerLog = log(walker);
  step(100);
  EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{36, true, "Walker"}, {66, false, "Walker"}}));
  // Only the trigger's own object hears of it.
  EXPECT_TRUE(walkerLog->entries.empty());
}

TEST_F(TriggerTest, ShapesDecideNotBounds) {
  // A diamond-shaped zone: a box turned 45 degrees about y, half diagonal 1.41.
  GameObject* zone = object("Zone", Vec3(0, 0, 0));
  zone->setRotation(glm::angleAxis(45 * kDegToRad, Vec3(0, 1, 0)));
  box(zone, Vec3(2, 2, 2), true);
  TriggerLog* zoneLog = log(zone);
  // A ball of radius 0.2 along x - z = 2.2: through the corner of the zone's bounds, while the
  // zone's nearest edge (x - z = 1.41) stays (2.2 - 1.41) / 1.41 = 0.56 away.
  GameObject* ball = object("Ball", Vec3(-3, 0, -5.2f));
  RigidBody* rb = body(ball, 1.0f, false);
  capsule(ball, 0.2f, 0.0f);
  rb->setVelocity(Vec3(5, 0, 5));
  int boundsMet = 0;
  for (int i = 0; i < 80; ++i) {
    step();
    boundsMet += world().lastStepStats().triggerCandidates;
  }
  EXPECT_GT(boundsMet, 0);  // the bounds did meet
  EXPECT_TRUE(zoneLog->entries.empty());
}

TEST_F(TriggerTest, MovingAColliderCentreFarAwayReportsExitAtTheNextStep) {
  GameObject* player = object("Player", Vec3(0, 1, 0));
  GameObject* hitBox = object("HitBox", Vec3(0, 1, 4.5f), player);
  box(hitBox, Vec3(16, 8, 10), true);
  TriggerLog* hitLog = log(hitBox);
  GameObject* tree = object("Tree", Vec3(3, 0, 6));
  GameObject* volume = object("ContactVolume", Vec3(3, 0, 6), tree);
  volume->setTag("Tree");
  BoxCollider* contact = box(volume, Vec3(2, 2, 2), true);
  step(3);
  EXPECT_EQ(hitLog->entries, (std::vector<Entry>{{1, true, "ContactVolume"}}));
  contact->setCenter(Vec3(0, 0, 500));  // the node is used up
  step(3);
  EXPECT_EQ(hitLog->entries, (std::vector<Entry>{{1, true, "ContactVolume"}, {4, false, "ContactVolume"}}));
  // Back in place (a fresh node): in again.
  contact->setCenter(Vec3(0, 0, 0));
  step();
  EXPECT_EQ(hitLog->entries.back(), (Entry{7, true, "ContactVolume"}));
}

TEST_F(TriggerTest, GrowingATriggerCapsuleCatchesABodyLyingStill) {
  ground();
  GameObject* piece = object("Dollar", Vec3(10, 0.25f, 0));
  RigidBody* rb = body(piece);
  box(piece, Vec3(0.5f));
  GameObject* magnet = object("Magnet", Vec3(0, 1, 0));
  CapsuleCollider* reach = capsule(magnet, 5.0f, 2.0f, 1, true);
  TriggerLog* magnetLog = log(magnet);
  step(200);
  ASSERT_TRUE(rb->isSleeping());
  ASSERT_EQ(magnetLog->entries, (std::vector<Entry>{{1, true, "Ground"}}));
  // Nothing moves: every result is reused.
  EXPECT_EQ(world().lastStepStats().exactTests, 0);
  reach->setRadius(12.0f);
  step();
  EXPECT_EQ(magnetLog->entries.back(), (Entry{201, true, "Dollar"}));
  step();
  EXPECT_EQ(world().lastStepStats().exactTests, 0);
  EXPECT_EQ(magnetLog->entries.size(), 2u);
}

TEST_F(TriggerTest, ASwitchedOffOrDestroyedColliderEndsItsContactSilently) {
  GameObject* zone = object("Zone", Vec3(0, 0, 0));
  box(zone, Vec3(4, 4, 4), true);
  TriggerLog* zoneLog = log(zone);
  GameObject* a = object("A", Vec3(-1, 0, 0));
  BoxCollider* aBox = box(a, Vec3(1));
  GameObject* b = object("B", Vec3(1, 0, 0));
  body(b, 1.0f, false);
  box(b, Vec3(1));
  GameObject* c = object("C", Vec3(0, 1, 0));
  box(c, Vec3(1));
  step();
  ASSERT_EQ(zoneLog->entries, (std::vector<Entry>{{1, true, "A"}, {1, true, "B"}, {1, true, "C"}}));
  zoneLog->entries.clear();

  aBox->setEnabled(false);
  scene.destroy(b);
  c->setActive(false);
  step(3);
  EXPECT_TRUE(zoneLog->entries.empty());

  // Switched on again while overlapping: enter at the next step.
  aBox->setEnabled(true);
  c->setActive(true);
  step();
  EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{5, true, "A"}, {5, true, "C"}}));
  // Off and on again between two steps is a new contact too.
  aBox->setEnabled(false);
  aBox->setEnabled(true);
  step();
  EXPECT_EQ(zoneLog->entries.back(), (Entry{6, true, "A"}));
  // The trigger itself switched off: silent, and a fresh start when it comes back.
  zone->getComponent<BoxCollider>()->setEnabled(false);
  step();
  zone->getComponent<BoxCollider>()->setEnabled(true);
  step();
  EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{5, true, "A"}, {5, true, "C"}, {6, true, "A"}, {8, true, "A"},
                                                  {8, true, "C"}}));
}

TEST_F(TriggerTest, ATriggerCarriedByAMovingParentSeesWhatItPasses) {
  GameObject* player = object("Player", Vec3(0.1f, 0, 0));
  player->addComponent<Walker>()->delta = Vec3(0.3f, 0, 0);
  GameObject* hitBox = object("HitBox", Vec3(1.1f, 0, 0), player);  // 1 ahead of the player
  box(hitBox, Vec3(1, 1, 1), true);
  TriggerLog* hitLog = log(hitBox);
  GameObject* stone = object("Stone", Vec3(5, 0, 0));
  capsule(stone, 0.5f, 2.0f);
  // The hit-box touches the stone while the player is within [3, 5]: x = 0.1 + 0.3 k.
  step(25);
  EXPECT_EQ(hitLog->entries, (std::vector<Entry>{{10, true, "Stone"}, {17, false, "Stone"}}));
}

TEST_F(TriggerTest, ATriggerCarriedByABodyFollowsWhereTheStepTookIt) {
  // Nothing but the body's own flight moves the volume on its child: the step's placement
  // of the body must carry the child's trigger with it, on the step it gets there.
  GameObject* zone = object("Zone", Vec3(3.05f, 0, 0));
  box(zone, Vec3(1, 4, 4), true);
  TriggerLog* zoneLog = log(zone);
  GameObject* cart = object("Cart", Vec3(0, 0, 0));
  body(cart, 1.0f, false)->setVelocity(Vec3(5, 0, 0));  // 0.1 a step
  GameObject* probe = object("Probe", Vec3(0, 0, 0), cart);
  box(probe, Vec3(0.2f, 0.2f, 0.2f), true);
  TriggerLog* probeLog = log(probe);
  // The probe's face (its centre + 0.1) reaches the zone's (x = 2.55) after 25 steps and
  // its back leaves the far face (3.55) after 37.
  step(40);
  EXPECT_EQ(probeLog->entries, (std::vector<Entry>{{25, true, "Zone"}, {37, false, "Zone"}}));
  EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{25, true, "Probe"}, {37, false, "Probe"}}));
}

TEST_F(TriggerTest, ASolidColliderCarriedByAScaledParentIsTrackedAtItsWorldSize) {
  GameObject* zone = object("Zone", Vec3(10, 0, 0));
  box(zone, Vec3(2, 2, 2), true);
  TriggerLog* zoneLog = log(zone);
  GameObject* cart = object("Cart", Vec3(0.1f, 0, 0));
  cart->setLocalScale(Vec3(2, 2, 2));
  cart->addComponent<Walker>()->delta = Vec3(0.5f, 0, 0);
  GameObject* load = object("Load", Vec3(0.1f, 0, 0), cart);
  box(load, Vec3(1, 1, 1));  // 2 x 2 x 2 in the world
  // They touch while the cart is within [8, 12] (x = 0.1 + 0.5 k); unscaled it would be [8.5, 11.5].
  step(30);
  EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{16, true, "Load"}, {24, false, "Load"}}));
}

TEST_F(TriggerTest, ACapsuleRadiusScalesWithTheLargerOtherAxis) {
  GameObject* magnet = object("Magnet", Vec3(0, 0, 0));
  magnet->setLocalScale(Vec3(3, 1, 1));  // a y capsule: radius scales by max(3, 1)
  capsule(magnet, 1.0f, 2.0f, 1, true);
  TriggerLog* magnetLog = log(magnet);
  GameObject* near = object("Near", Vec3(0, 0, 2.8f));  // within 3 along z, though z is not scaled
  box(near, Vec3(0.2f));
  GameObject* far = object("Far", Vec3(0, 0, 3.3f));
  box(far, Vec3(0.2f));
  step();
  EXPECT_EQ(magnetLog->entries, (std::vector<Entry>{{1, true, "Near"}}));
}

TEST_F(TriggerTest, ReportsReachOnlyLiveComponentsOfTheTriggersObject) {
  GameObject* zone = object("Zone", Vec3(0, 0, 0));
  box(zone, Vec3(2, 2, 2), true);
  TriggerLog* awakeLog = log(zone);
  TriggerLog* disabledLog = log(zone);
  disabledLog->setEnabled(false);
  GameObject* piece = object("Piece", Vec3(0, 0, 0));
  box(piece, Vec3(0.5f));
  step();
  EXPECT_EQ(awakeLog->entries.size(), 1u);
  EXPECT_TRUE(disabledLog->entries.empty());
}

TEST_F(TriggerTest, ATriggerSeesOtherTriggersButNeverItsOwnObject) {
  GameObject* a = object("A", Vec3(0, 0, 0));
  box(a, Vec3(2, 2, 2), true);
  box(a, Vec3(1, 1, 1));  // A's own solid collider, inside its trigger
  TriggerLog* aLog = log(a);
  GameObject* b = object("B", Vec3(0.9f, 0, 0));
  capsule(b, 0.5f, 2.0f, 1, true);
  TriggerLog* bLog = log(b);
  step();
  EXPECT_EQ(aLog->entries, (std::vector<Entry>{{1, true, "B"}}));
  // B sees both of A's colliders, in the order they were made.
  EXPECT_EQ(bLog->entries, (std::vector<Entry>{{1, true, "A"}, {1, true, "A"}}));
}

TEST_F(TriggerTest, ReportsOfOneStepComeExitsFirstThenEntersInCreationOrder) {
  GameObject* zone = object("Zone", Vec3(0, 0, 0));
  box(zone, Vec3(2, 2, 2), true);
  TriggerLog* zoneLog = log(zone);
  std::vector<GameObject*> boxes;
  for (const char* name : {"P", "Q", "R", "S"}) {
    boxes.push_back(object(name, Vec3(0, 10, 0)));
    box(boxes.back(), Vec3(0.5f));
  }
  // Q and S start inside; in one step they leave as P and R come in.
  boxes[1]->setPosition(Vec3(0, 0, 0));
  boxes[3]->setPosition(Vec3(0.5f, 0, 0));
  step();
  zoneLog->entries.clear();
  boxes[3]->setPosition(Vec3(0, 10, 0));
  boxes[2]->setPosition(Vec3(0, 0.5f, 0));
  boxes[1]->setPosition(Vec3(0, 10, 0));
  boxes[0]->setPosition(Vec3(0, 0, 0.5f));
  step();
  EXPECT_EQ(zoneLog->entries,
            (std::vector<Entry>{{2, false, "Q"}, {2, false, "S"}, {2, true, "P"}, {2, true, "R"}}));
}

// Switches off the other collider when it enters; the next trigger must not hear of it.
class Catcher : public Behaviour {
 public:
  void onTriggerEnter(Collider& other) override {
    if (other.object().compareTag("Dollar")) other.setEnabled(false);
  }
};

TEST_F(TriggerTest, AColliderSwitchedOffByAnEarlierReportIsNotReportedAgain) {
  GameObject* first = object("Magnet", Vec3(0, 0, 0));
  box(first, Vec3(4, 4, 4), true);
  first->addComponent<Catcher>();
  GameObject* second = object("Zone", Vec3(0, 0, 0));
  box(second, Vec3(4, 4, 4), true);
  TriggerLog* secondLog = log(second);
  GameObject* piece = object("Piece", Vec3(0, 0, 0));
  piece->setTag("Dollar");
  box(piece, Vec3(0.5f));
  step(2);
  // The zone saw the magnet's trigger only: the piece was caught and switched off first.
  EXPECT_EQ(secondLog->entries, (std::vector<Entry>{{1, true, "Magnet"}}));
  EXPECT_FALSE(piece->getComponent<BoxCollider>()->enabled());
}

// Counts what its object's trigger touches, by enters and exits.
class TouchCount : public Behaviour {
 public:
  std::set<std::string> touching;
  void onTriggerEnter(Collider& other) override { EXPECT_TRUE(touching.insert(other.object().name()).second); }
  void onTriggerExit(Collider& other) override { EXPECT_EQ(touching.erase(other.object().name()), 1u); }
  bool wantsUpdates() const override { return false; }
};

TEST_F(TriggerTest, ACrowdOfTriggersMovedSwitchedAndDestroyedAgreesWithEveryPairTested) {
  // Triggers meet triggers through their own tree: what each hears must match testing every pair.
  Random rng(11);
  struct Zone {
    GameObject* object;
    BoxCollider* box;
    TouchCount* count;
  };
  std::vector<Zone> zones;
  for (int i = 0; i < 120; ++i) {
    GameObject* o = object("Z" + std::to_string(i), Vec3(rng.range(0.0f, 30.0f), 0, rng.range(0.0f, 30.0f)));
    zones.push_back({o, box(o, Vec3(rng.range(1.0f, 4.0f), 1, rng.range(1.0f, 4.0f)), true), o->addComponent<TouchCount>()});
  }
  for (int round = 0; round < 40; ++round) {
    for (int k = 0; k < 15; ++k) {
      Zone& z = zones[size_t(rng.range(0, int(zones.size()) - 1))];
      switch (rng.range(0, 3)) {
        case 0:
        case 1: z.object->setPosition(Vec3(rng.range(0.0f, 30.0f), 0, rng.range(0.0f, 30.0f))); break;
        case 2:
          // Switched off, its contacts end without a report on either side.
          if (z.box->enabled()) {
            z.count->touching.clear();
            for (Zone& other : zones) other.count->touching.erase(z.object->name());
          }
          z.box->setEnabled(!z.box->enabled());
          break;
        case 3: z.box->setSize(Vec3(rng.range(1.0f, 4.0f), 1, rng.range(1.0f, 4.0f))); break;
      }
    }
    if (round == 20)  // a few go for good
      for (int i = 0; i < 10; ++i) {
        scene.destroy(zones.back().object);
        for (Zone& other : zones) other.count->touching.erase(zones.back().object->name());
        zones.pop_back();
      }
    step();
    for (const Zone& a : zones) {
      std::set<std::string> expected;
      if (a.box->enabled())
        for (const Zone& b : zones) {
          if (&a == &b || !b.box->enabled()) continue;
          const Vec3 d = glm::abs(a.object->position() - b.object->position());
          const Vec3 reach = (a.box->size() + b.box->size()) * 0.5f;
          if (d.x <= reach.x && d.y <= reach.y && d.z <= reach.z) expected.insert(b.object->name());
        }
      ASSERT_EQ(a.count->touching, expected) << a.object->name() << " in round " << round;
    }
  }
}

TEST_F(TriggerTest, TriggersCreepingAmongCollidersAgreeWithEveryPairTestedAtEveryStep) {
  // A trigger that moves a little each step keeps the answers it settled with room to spare
  // (far outside, deep inside) without testing them again: what it hears must still match
  // testing every pair, step after step, as it creeps, turns and passes close by.
  Random rng(23);
  std::vector<Collider*> others;
  for (int i = 0; i < 120; ++i) {
    GameObject* o = object("C" + std::to_string(i), Vec3(rng.range(-30.0f, 30.0f), rng.range(-2.0f, 2.0f),
                                                           rng.range(-30.0f, 30.0f)));
    o->setRotation(glm::angleAxis(rng.range(0.0f, 3.0f), glm::normalize(Vec3(0.3f, 1, rng.range(-1.0f, 1.0f)))));
    if (i % 3 == 0)
      others.push_back(capsule(o, rng.range(0.2f, 1.0f), rng.range(0.5f, 3.0f), rng.range(0, 2)));
    else
      others.push_back(box(o, Vec3(rng.range(0.3f, 2.0f), rng.range(0.3f, 2.0f), rng.range(0.3f, 2.0f))));
    if (i % 4 == 1) body(o, 1.0f, false)->setKinematic(true);
  }
  struct Creeper {
    GameObject* object;
    Collider* volume;
    TouchCount* count;
  };
  GameObject* magnet = object("Magnet", Vec3(-25, 0, -20));
  GameObject* slab = object("Slab", Vec3(25, 0, 20));
  GameObject* rod = object("Rod", Vec3(0, 0, -28));
  const std::vector<Creeper> creepers = {
      {magnet, capsule(magnet, 9.0f, 9.0f, 1, true), magnet->addComponent<TouchCount>()},
      {slab, box(slab, Vec3(14, 3, 6), true), slab->addComponent<TouchCount>()},
      {rod, capsule(rod, 1.5f, 16.0f, 0, true), rod->addComponent<TouchCount>()},
  };
  for (int round = 0; round < 400; ++round) {
    const float t = float(round);
    // Small moves, now and then a stop, a jump back or a turn in place.
    magnet->setPosition(Vec3(-25 + 0.12f * t, 0.5f * std::sin(t * 0.05f), -20 + 0.1f * t));
    slab->setPosition(Vec3(25 - 0.13f * t, 0, 20 - 0.09f * t + (round % 97 == 0 ? 3.0f : 0.0f)));
    slab->setRotation(glm::angleAxis(0.01f * t, Vec3(0, 1, 0)));
    if (round % 50 < 40) rod->setPosition(Vec3(10 * std::sin(t * 0.02f), 0, -28 + 0.14f * t));
    rod->setRotation(glm::angleAxis(0.004f * t, Vec3(0, 1, 0)));
    step();
    for (const Creeper& c : creepers) {
      std::set<std::string> expected;
      const WorldShape self = c.volume->currentWorldShape();
      for (Collider* o : others)
        if (shapesOverlap(self, o->currentWorldShape())) expected.insert(o->object().name());
      for (const Creeper& o : creepers)
        if (&o != &c && shapesOverlap(self, o.volume->currentWorldShape())) expected.insert(o.object->name());
      ASSERT_EQ(c.count->touching, expected) << c.object->name() << " in round " << round;
    }
  }
}

TEST_F(TriggerTest, MovingTriggersAmongCollidersThatMoveSwitchComeAndGoAgreeWithEveryPairTested) {
  // Moving triggers hold what lies within a box a little wider than themselves and look only
  // at what changed near them and at the answers their travel used up. Everything that can
  // happen to what they hold happens here while they creep, jump, turn, grow and switch:
  // colliders creep across the edge of that box, bodies fly through, colliders switch off
  // (and off and on again between steps), go for good and appear.
  Random rng(41);
  struct Thing {
    GameObject* object;
    Collider* volume;
    RigidBody* body = nullptr;  // kinematic ones are moved by code, dynamic ones by the step
    Vec3 drift{0, 0, 0};
  };
  std::vector<Thing> things;
  int made = 0;
  auto makeThing = [&](Vec3 at) {
    GameObject* o = object("C" + std::to_string(made), at);
    o->setRotation(glm::angleAxis(rng.range(0.0f, 3.0f), glm::normalize(Vec3(rng.range(-1.0f, 1.0f), 1, 0.2f))));
    Thing t{o, made % 3 == 0 ? static_cast<Collider*>(capsule(o, rng.range(0.2f, 0.8f), rng.range(0.3f, 2.5f), rng.range(0, 3)))
                             : static_cast<Collider*>(box(o, Vec3(rng.range(0.3f, 1.5f), rng.range(0.3f, 1.5f), rng.range(0.3f, 1.5f))))};
    if (made % 4 == 1) {
      t.body = body(o, 1.0f, false);
      t.body->setKinematic(true);
      t.drift = Vec3(rng.range(-0.15f, 0.15f), 0, rng.range(-0.15f, 0.15f));
    } else if (made % 7 == 2) {
      t.body = body(o, 1.0f, false);
      t.body->setVelocity(Vec3(rng.range(-4.0f, 4.0f), 0, rng.range(-4.0f, 4.0f)));
    }
    ++made;
    things.push_back(t);
  };
  for (int i = 0; i < 90; ++i) makeThing(Vec3(rng.range(-20.0f, 20.0f), rng.range(-1.5f, 1.5f), rng.range(-20.0f, 20.0f)));

  struct Creeper {
    GameObject* object;
    Collider* volume;
    TouchCount* count;
    Vec3 velocity;
  };
  std::vector<Creeper> creepers;
  auto addCreeper = [&](const std::string& name, Vec3 at, Vec3 velocity, bool asCapsule) {
    GameObject* o = object(name, at);
    Collider* v = asCapsule ? static_cast<Collider*>(capsule(o, 6.0f, 6.0f, 1, true))
                            : static_cast<Collider*>(box(o, Vec3(9, 3, 4), true));
    creepers.push_back({o, v, o->addComponent<TouchCount>(), velocity});
  };
  addCreeper("Magnet", Vec3(-12, 0, -10), Vec3(0.09f, 0, 0.07f), true);
  addCreeper("Slab", Vec3(12, 0, 10), Vec3(-0.08f, 0, -0.06f), false);
  addCreeper("Ball", Vec3(0, 0, 12), Vec3(0.05f, 0, -0.11f), true);
  // Small and quick: out of the box it holds at nearly every step.
  GameObject* dart = object("Dart", Vec3(-15, 0, 15));
  creepers.push_back({dart, box(dart, Vec3(1.5f, 2, 1.5f), true), dart->addComponent<TouchCount>(), Vec3(0.31f, 0, -0.27f)});

  auto forget = [&](const std::string& name) {
    for (Creeper& c : creepers) c.count->touching.erase(name);
  };
  for (int round = 0; round < 300; ++round) {
    const float t = float(round);
    for (Creeper& c : creepers) {
      Vec3 p = c.object->position() + c.velocity + Vec3(0, 0.02f * std::sin(t * 0.1f), 0);
      if (glm::abs(p.x) > 18 || glm::abs(p.z) > 18) c.velocity = -c.velocity;
      if (rng.range(0, 60) == 0) p += Vec3(rng.range(-3.0f, 3.0f), 0, rng.range(-3.0f, 3.0f));  // a jump
      c.object->setPosition(p);
    }
    creepers[1].object->setRotation(glm::angleAxis(0.013f * t, Vec3(0, 1, 0)));
    if (round % 37 == 5)  // the magnet's reach grows and shrinks as it moves
      static_cast<CapsuleCollider*>(creepers[0].volume)->setRadius(rng.range(4.0f, 8.0f));
    if (round % 53 == 20) {  // a trigger switched off, then on again later
      Creeper& c = creepers[2];
      if (c.volume->enabled()) {
        c.count->touching.clear();
        forget(c.object->name());
      }
      c.volume->setEnabled(!c.volume->enabled());
    }
    for (Thing& th : things)
      if (th.body && th.body->isKinematic()) th.object->setPosition(th.object->position() + th.drift);
    for (int k = 0; k < 6; ++k) {
      Thing& th = things[size_t(rng.range(0, int(things.size())))];
      switch (rng.range(0, 4)) {
        case 0:
          if (th.volume->enabled()) forget(th.object->name());
          th.volume->setEnabled(!th.volume->enabled());
          break;
        case 1:  // off and on again between two steps: a new contact
          forget(th.object->name());
          th.volume->setEnabled(!th.volume->enabled());
          th.volume->setEnabled(!th.volume->enabled());
          break;
        case 2: th.object->setPosition(th.object->position() + Vec3(rng.range(-1.0f, 1.0f), 0, rng.range(-1.0f, 1.0f))); break;
        case 3:
          if (auto* b = dynamic_cast<BoxCollider*>(th.volume)) b->setSize(Vec3(rng.range(0.3f, 2.0f), 1, rng.range(0.3f, 2.0f)));
          break;
      }
    }
    if (round % 9 == 4) {  // one goes for good, another appears next to a trigger
      const size_t gone = size_t(rng.range(0, int(things.size())));
      forget(things[gone].object->name());
      scene.destroy(things[gone].object);
      things.erase(things.begin() + std::ptrdiff_t(gone));
      const Creeper& near = creepers[size_t(round) % creepers.size()];
      makeThing(near.object->position() + Vec3(rng.range(-7.0f, 7.0f), 0, rng.range(-7.0f, 7.0f)));
    }
    step();
    for (const Creeper& c : creepers) {
      std::set<std::string> expected;
      if (c.volume->enabled()) {
        const WorldShape self = c.volume->currentWorldShape();
        for (const Thing& th : things)
          if (th.volume->enabled() && shapesOverlap(self, th.volume->currentWorldShape()))
            expected.insert(th.object->name());
        for (const Creeper& o : creepers)
          if (&o != &c && o.volume->enabled() && shapesOverlap(self, o.volume->currentWorldShape()))
            expected.insert(o.object->name());
      }
      ASSERT_EQ(c.count->touching, expected) << c.object->name() << " in round " << round;
    }
  }
}

TEST_F(TriggerTest, ACollidersMoveIsHeardByATriggerThatMovesOutOfWhatItHolds) {
  // A diamond-shaped zone holds a ball in a corner of its bounds, clear of it. In one step
  // the zone moves for the first time, so it gathers what it holds anew, and the ball moves
  // into it: the ball's move must not be lost in the gathering.
  GameObject* zone = object("Zone", Vec3(0, 0, 0));
  zone->setRotation(glm::angleAxis(45 * kDegToRad, Vec3(0, 1, 0)));
  box(zone, Vec3(4, 2, 4), true);
  TriggerLog* zoneLog = log(zone);
  GameObject* crate = object("Crate", Vec3(2.4f, 0, 2.4f));
  capsule(crate, 0.25f, 0.0f);
  step(3);
  ASSERT_TRUE(zoneLog->entries.empty());
  zone->setPosition(Vec3(0.01f, 0, 0));
  crate->setPosition(Vec3(0.5f, 0, 0.5f));
  step();
  EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{4, true, "Crate"}}));
}

TEST_F(TriggerTest, ABigTriggerSweepingPastZonesAtRestLeavesEveryZoneWithWhatItTouches) {
  // Zones that never move hold solids and bodies while a big trigger walks over them and the
  // solids move, switch and go: each zone looks only at what changed near it, and what it
  // hears must still match testing every pair.
  Random rng(5);
  struct Box {
    GameObject* object;
    BoxCollider* box;
  };
  auto boxAt = [&](const std::string& name, Vec3 size, bool trigger) {
    GameObject* o = object(name, Vec3(rng.range(0.0f, 40.0f), 0, rng.range(0.0f, 40.0f)));
    return Box{o, box(o, size, trigger)};
  };
  std::vector<Box> zones, solids;
  std::vector<TouchCount*> counts;
  for (int i = 0; i < 50; ++i) {
    zones.push_back(boxAt("Z" + std::to_string(i), Vec3(rng.range(1.0f, 5.0f), 1, rng.range(1.0f, 5.0f)), true));
    counts.push_back(zones.back().object->addComponent<TouchCount>());
  }
  Box sweeper = boxAt("Sweeper", Vec3(18, 2, 18), true);
  TouchCount* sweeperCount = sweeper.object->addComponent<TouchCount>();
  for (int i = 0; i < 60; ++i) {
    solids.push_back(boxAt("S" + std::to_string(i), Vec3(rng.range(0.5f, 2.0f), 1, rng.range(0.5f, 2.0f)), false));
    if (i % 2 == 0) body(solids.back().object, 1.0f, false)->setKinematic(true);
  }
  auto forget = [&](const GameObject* gone) {
    for (TouchCount* c : counts) c->touching.erase(gone->name());
    sweeperCount->touching.erase(gone->name());
  };
  auto expectedFor = [&](const Box& a) {
    std::set<std::string> expected;
    auto consider = [&](const Box& b) {
      if (&a == &b || !b.box->enabled()) return;
      const Vec3 d = glm::abs(a.object->position() - b.object->position());
      const Vec3 reach = (a.box->size() + b.box->size()) * 0.5f;
      if (d.x <= reach.x && d.y <= reach.y && d.z <= reach.z) expected.insert(b.object->name());
    };
    for (const Box& b : zones) consider(b);
    for (const Box& b : solids) consider(b);
    consider(sweeper);
    return expected;
  };
  for (int round = 0; round < 120; ++round) {
    sweeper.object->setPosition(Vec3(20 + 18 * std::sin(round * 0.11f), 0, 20 + 18 * std::cos(round * 0.07f)));
    for (int k = 0; k < 4; ++k) {
      Box& s = solids[size_t(rng.range(0, int(solids.size()) - 1))];
      switch (rng.range(0, 2)) {
        case 0: s.object->setPosition(Vec3(rng.range(0.0f, 40.0f), 0, rng.range(0.0f, 40.0f))); break;
        case 1:
          if (s.box->enabled()) forget(s.object);
          s.box->setEnabled(!s.box->enabled());
          break;
        case 2: s.box->setSize(Vec3(rng.range(0.5f, 2.0f), 1, rng.range(0.5f, 2.0f))); break;
      }
    }
    if (round % 30 == 29) {
      scene.destroy(solids.back().object);
      forget(solids.back().object);
      solids.pop_back();
    }
    step();
    for (size_t i = 0; i < zones.size(); ++i)
      ASSERT_EQ(counts[i]->touching, expectedFor(zones[i])) << zones[i].object->name() << " in round " << round;
    ASSERT_EQ(sweeperCount->touching, expectedFor(sweeper)) << "in round " << round;
  }
}

TEST_F(TriggerTest, AColliderThatWentBesideATriggerAtRestLeavesNothingBehind) {
  // A box slides up beside a trigger that is itself being nudged, and stops just short of
  // it: the broadphase's padded bounds still meet the trigger, the exact ones do not. Both
  // rest; the box goes; later the trigger moves and looks again: nothing is reported, and
  // nothing of the box is left to look at.
  GameObject* zone = object("Zone", Vec3(0, 0, 0));
  box(zone, Vec3(2, 2, 2), true);
  TriggerLog* zoneLog = log(zone);
  GameObject* slider = object("Slider", Vec3(4, 0, 0));
  box(slider, Vec3(1, 1, 1));
  RigidBody* b = body(slider, 1.0f, false);
  b->setKinematic(true);
  step();
  float nudge = 0;
  for (float x = 3.5f; x > 1.6f; x -= 0.25f) {
    slider->setPosition(Vec3(x, 0, 0));
    zone->setPosition(Vec3(0, nudge += 0.001f, 0));
    step();
  }
  slider->setPosition(Vec3(1.52f, 0, 0));
  zone->setPosition(Vec3(0, nudge += 0.001f, 0));
  step();
  step(3);
  scene.destroy(slider);
  step(3);
  zone->setPosition(Vec3(0, 0.5f, 0));
  step(2);
  EXPECT_TRUE(zoneLog->entries.empty());
}

TEST_F(TriggerTest, EveryKindOfChangeBetweenStepsReachesATriggerAtRest) {
  // A trigger whose surroundings have not changed for a while looks only at what changed
  // since its last pass: each change made by code between steps must still get there.
  GameObject* zone = object("Zone", Vec3(0, 0, 0));
  box(zone, Vec3(4, 4, 4), true);
  TriggerLog* zoneLog = log(zone);
  GameObject* moved = object("Moved", Vec3(10, 0, 0));
  box(moved, Vec3(1, 1, 1));
  GameObject* grown = object("Grown", Vec3(3, 0, 0));
  BoxCollider* grownBox = box(grown, Vec3(0.5f, 0.5f, 0.5f));
  GameObject* switched = object("Switched", Vec3(1, 0, 0));
  BoxCollider* switchedBox = box(switched, Vec3(1, 1, 1));
  switchedBox->setEnabled(false);
  GameObject* sleeper = object("Sleeper", Vec3(-10, 0, 0));
  box(sleeper, Vec3(1, 1, 1));
  body(sleeper, 1.0f, false);
  GameObject* grownBody = object("GrownBody", Vec3(0, 0, 3));
  BoxCollider* grownBodyBox = box(grownBody, Vec3(0.5f, 0.5f, 0.5f));
  body(grownBody, 1.0f, false);
  GameObject* parent = object("Parent", Vec3(0, 10, 0));
  box(object("Carried", Vec3(0, 10, 0), parent), Vec3(1, 1, 1));
  step(60);  // everything at rest, the body asleep
  ASSERT_TRUE(zoneLog->entries.empty());

  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"Moved", [&] { moved->setPosition(Vec3(0.5f, 0, 0)); }},
      {"Grown", [&] { grownBox->setSize(Vec3(3, 3, 3)); }},
      {"GrownBody", [&] { grownBodyBox->setSize(Vec3(3, 3, 3)); }},  // a body's, asleep
      {"Switched", [&] { switchedBox->setEnabled(true); }},
      {"Sleeper", [&] { sleeper->setPosition(Vec3(-1, 0, 0)); }},
      {"Carried", [&] { parent->setPosition(Vec3(0, 0, 0)); }},
      {"New", [&] { box(object("New", Vec3(0, -1, 0)), Vec3(1, 1, 1)); }},
  };
  for (const auto& [name, change] : changes) {
    zoneLog->entries.clear();
    step(5);
    change();
    step();
    EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{steps(), true, name}})) << name;
  }
}
}  // namespace
}  // namespace eng::test
