// The hook passes list only live components whose type has step or frame code of its own,
// and never leave out one that has some, however it was made, switched or where the override sits.
#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"

using namespace eng;

namespace {

class Idle : public Behaviour {
 public:
  void onEnable() override {}  // other hooks do not count
};

class Stepper : public Behaviour {
 public:
  int steps = 0;
  void physicsStep() override { ++steps; }
};

class Framer : public Behaviour {
 public:
  int frames = 0;
  void frame() override { ++frames; }
};

// The override sits in a base, the registered type adds nothing.
class FramerChild : public Framer {};

// Overridden out of sight of the type check: must still run.
class HiddenStepper : public Behaviour {
 public:
  int steps = 0;

 private:
  void physicsStep() override { ++steps; }
};

static_assert(updateHooksOf<Idle>() == 0);
static_assert(updateHooksOf<Stepper>() == kStepHook);
static_assert(updateHooksOf<Framer>() == kFrameHook);
static_assert(updateHooksOf<FramerChild>() == kFrameHook);
static_assert(updateHooksOf<HiddenStepper>() == kStepHook);

const TypeRegistry& types() {
  static const TypeRegistry r = [] {
    TypeRegistry reg;
    reg.add<Idle>("Idle");
    reg.add<Stepper>("Stepper");
    reg.add<Framer>("Framer");
    reg.add<FramerChild, Framer>("FramerChild");
    reg.add<HiddenStepper>("HiddenStepper");
    return reg;
  }();
  return r;
}

void runHooks(Scene& scene, int times) {
  for (int i = 0; i < times; ++i) {
    scene.runPhysicsStepHooks();
    scene.runFrameHooks();
  }
}

size_t entriesIn(Scene& scene) {
  size_t n = 0;
  for (const auto& e : const_cast<SceneOrder&>(scene.order()).current()) n += e.component != nullptr;
  return n;
}

}  // namespace

TEST(UpdateHooks, EveryWayOfMakingAComponentKeepsItsOwnHooks) {
  Scene scene(types());
  GameObject* o = scene.createObject("o");
  // By type (as in code), by the registry's factory (as in scene files), and by hand
  // without a declared type, which must get every hook.
  o->addComponent<Idle>();
  auto* stepper = o->addComponent<Stepper>();
  auto* framerChild = static_cast<FramerChild*>(o->attachComponent(types().find("FramerChild")->create(), typeKeyOf<FramerChild>()));
  auto* hidden = o->addComponent<HiddenStepper>();
  GameObject* copy = scene.clone(*o, nullptr);
  auto* byHand = static_cast<Stepper*>(scene.createObject("hand")->attachComponent(std::make_unique<Stepper>()));

  runHooks(scene, 3);
  EXPECT_EQ(stepper->steps, 3);
  EXPECT_EQ(framerChild->frames, 3);
  EXPECT_EQ(hidden->steps, 3);
  EXPECT_EQ(byHand->steps, 3);
  EXPECT_EQ(copy->getComponents<Stepper>().at(0)->steps, 3);
  EXPECT_EQ(copy->getComponent<FramerChild>()->frames, 3);
  // Idle is left out of the passes, on the source and on the copy.
  EXPECT_EQ(entriesIn(scene), 2u * 3u + 1u);
}

namespace {

// Switches a target off and on again from inside its own step, before the target's turn.
class Switcher : public Behaviour {
 public:
  Stepper* target = nullptr;
  void physicsStep() override {
    if (!target) return;
    target->setEnabled(false);
    target->setEnabled(true);
  }
};

}  // namespace

TEST(UpdateHooks, OnlyLiveComponentsAreListedAndComeBackWhenSwitchedOn) {
  Scene scene(types());
  GameObject* parent = scene.createObject("parent");
  GameObject* child = scene.createObject("child", parent);
  auto* onParent = parent->addComponent<Stepper>();
  auto* onChild = child->addComponent<Stepper>();
  auto* switcher = scene.createObject("switcher")->addComponent<Switcher>();
  scene.runPhysicsStepHooks();
  EXPECT_EQ(entriesIn(scene), 3u);

  onParent->setEnabled(false);
  parent->setActive(false);  // the child goes with it
  scene.runPhysicsStepHooks();
  EXPECT_EQ(entriesIn(scene), 1u);
  EXPECT_EQ(onParent->steps, 1);
  EXPECT_EQ(onChild->steps, 1);

  // Back in the order they were, each step once a pass.
  parent->setActive(true);
  onParent->setEnabled(true);
  scene.runPhysicsStepHooks();
  scene.runPhysicsStepHooks();
  EXPECT_EQ(entriesIn(scene), 3u);
  EXPECT_EQ(onParent->steps, 3);
  EXPECT_EQ(onChild->steps, 3);

  // Switched off and on by a hook earlier in the pass: it still runs in that pass.
  GameObject* late = scene.createObject("late");
  auto* lateStepper = late->addComponent<Stepper>();
  scene.runPhysicsStepHooks();
  switcher->target = lateStepper;
  scene.runPhysicsStepHooks();
  EXPECT_EQ(lateStepper->steps, 2);
  EXPECT_EQ(onChild->steps, 5);
}
