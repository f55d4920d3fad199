/*
 * Gives physics tests a small scene that they drive step by step. A test builds objects through
 * the helpers, advances the loop with step(), then reads positions, world statistics or a
 * TriggerLog. Helper settings are made between steps, so the physics world first meets them at the
 * following step.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/frame_loop.h"

namespace eng::test {

// Writes down every trigger report its object receives, with the physics step it came in.
class TriggerLog : public Behaviour {
 public:
  struct Entry {
    uint64_t step;
    bool enter;
    // Held as a string of its own, so an entry stays readable after that object is destroyed.
    std::string other;  // the other collider's object
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> entries;

  void onTriggerEnter(Collider& other) override { entries.push_back({steps(), true, other.object().name()}); }
  void onTriggerExit(Collider& other) override { entries.push_back({steps(), false, other.object().name()}); }
  bool wantsUpdates() const override { return false; }

 private:
  // The count already includes the step in progress when a report arrives: a contact found in the
  // very first step is logged as step 1.
  uint64_t steps() const { return scene().clock().physicsSteps(); }
};

inline std::ostream& operator<<(std::ostream& os, const TriggerLog::Entry& e) {
  return os << "{step " << e.step << (e.enter ? " enter " : " exit ") << e.other << "}";
}

// A scene whose frames are exactly one physics step (50 frames a second).
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    registerPhysicsTypes(types);
    types.add<TriggerLog>("TriggerLog");
  }

  PhysicsWorld& world() { return scene.system<PhysicsWorld>(); }
  // Each frame lasts 1/50 s, so step(3) advances 0.06 s. Pass no negative n: the cast would turn
  // it into a huge count.
  void step(int n = 1) { loop.runFixedFrames(uint64_t(n), 50); }
  uint64_t steps() const { return scene.clock().physicsSteps(); }

  // The position is set after parenting and is in world space, so a child's place is not given
  // relative to its parent.
  GameObject* object(std::string name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* o = scene.createObject(std::move(name), parent);
    o->setPosition(position);
    return o;
  }
  BoxCollider* box(GameObject* o, Vec3 size, bool trigger = false) {
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    return c;
  }
  // Axis 0, 1 or 2 lays the capsule along x, y or z; a height of 0 leaves a ball of the given
  // radius.
  CapsuleCollider* capsule(GameObject* o, float radius, float height, int axis = 1, bool trigger = false) {
    auto* c = o->addComponent<CapsuleCollider>();
    c->setRadius(radius);
    c->setHeight(height);
    c->setDirection(axis);
    c->setTrigger(trigger);
    return c;
  }
  RigidBody* body(GameObject* o, float mass = 1.0f, bool gravity = true) {
    auto* b = o->addComponent<RigidBody>();
    b->setMass(mass);
    b->setUseGravity(gravity);
    return b;
  }
  // A 100 x 1 x 100 ground whose top is at y = 0.
  GameObject* ground() {
    GameObject* g = object("Ground", Vec3(0, -0.5f, 0));
    box(g, Vec3(100, 1, 100));
    return g;
  }
  TriggerLog* log(GameObject* o) { return o->addComponent<TriggerLog>(); }

  // Declaration order matters: the scene is built from the registry and the loop from the scene,
  // and they are torn down in reverse.
  TypeRegistry types;
  Scene scene{types};
  FrameLoop loop{scene};
};

}  // namespace eng::test
