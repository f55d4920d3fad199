/*
 * Runs small scene behaviours through real frames and checks what is left afterwards: animation
 * events that end an animation or hide an object, an effect clone that removes itself, a steady
 * spin, and a trigger volume that opens a menu panel. The animation cases reach the behaviour
 * through a clip event that names its method. The house cases share one prepared scene, where
 * setting an object inside the box stands for walking in.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_controller.h"
#include "platform/physics/character_mover.h"
#include "world/deativer.h"
#include "world/house_controller.h"
#include "world/ie_deaciver.h"
#include "world/rotate_script.h"
#include "world/ui_deativer.h"
#include "world_fixture.h"

namespace game::test {
namespace {

using eng::GameObject;
using eng::Vec3;

class SceneUtilityTest : public WorldFixture {
 protected:
  // An object whose 0.2 s clip lifts it to y = 1 and then calls `method` on its behaviours.
  GameObject* animated(const std::string& method) {
    GameObject* o = scene_.createObject("Animated");
    eng::AnimatorController c;
    eng::AnimatorState s;
    s.name = "Play";
    s.clip.name = "Lift";
    s.clip.length = 0.2f;
    eng::TransformTrack lift;
    lift.position = {{0, Vec3(0)}, {0.2f, Vec3(0, 1, 0)}};
    s.clip.tracks = {lift};
    // The event sits at the clip's very end, so the last key at y = 1 and the call fall due
    // together.
    s.clip.events = {{0.2f, method, {}}};
    c.states = {s};
    o->addComponent<eng::Animator>()->setController(std::make_shared<const eng::AnimatorController>(std::move(c)));
    return o;
  }
};

TEST_F(SceneUtilityTest, AnimationEventsEndTheAnimationOrHideTheObject) {
  struct Case {
    const char* method;
    bool deativer;  // else UI_Deativer
    bool animatorLeft, animatorEnabled, shown;
  };
  // The last three flags read: animator still there, animator enabled, object shown. The middle
  // one is not looked at when the animator is gone, as after DisableDestroy.
  for (const Case& c : {Case{"DisableDestroy", true, false, false, true}, Case{"DisableAnimator", true, true, false, true},
                        Case{"DisableText", true, true, true, false}, Case{"Disable", false, true, true, false}}) {
    SCOPED_TRACE(c.method);
    GameObject* o = animated(c.method);
    if (c.deativer)
      o->addComponent<Deativer>();
    else
      o->addComponent<UI_Deativer>();
    step(20);
    auto* animator = o->getComponent<eng::Animator>();
    EXPECT_EQ(animator != nullptr, c.animatorLeft);
    if (animator) {
      EXPECT_EQ(animator->enabled(), c.animatorEnabled);
    }
    EXPECT_EQ(o->activeSelf(), c.shown);
    EXPECT_EQ(o->localPosition(), Vec3(0, 1, 0)) << "the last animated pose stays";
  }
}

TEST_F(SceneUtilityTest, DeativerWithoutAnAnimatorIgnoresTheCalls) {
  GameObject* o = scene_.createObject("Plain");
  auto* d = o->addComponent<Deativer>();
  step();
  d->DisableDestroy();
  d->DisableAnimator();
  step();
  EXPECT_TRUE(o->activeSelf());
}

TEST_F(SceneUtilityTest, IEDeaciverCloneIsGoneOneSecondAfterItWasMade) {
  GameObject* effect = scene_.createObject("Puff", holder_);
  effect->addComponent<IEDeaciver>();
  // Moves the clock to 0.14 s first, so the clone's second has to be counted from its own making
  // and not from the start of the scene.
  step(7);
  const double madeAt = now();
  const eng::ObjectRef clone = scene_.clone(*effect, nullptr)->ref();
  while (now() + 0.02 < madeAt + 1 - 1e-9) step();
  // Reached at 0.98 s of the clone's life; the two steps below take it to 1.02 s.
  EXPECT_TRUE(clone);
  step(2);
  EXPECT_FALSE(clone);
  EXPECT_NE(scene_.find("Puff", true), nullptr) << "the template stays";
}

TEST_F(SceneUtilityTest, RotateScriptTurnsAboutItsOwnZBySpeedDegreesPerStep) {
  GameObject* o = scene_.createObject("Fan");
  o->setLocalRotation(eng::quatFromEulerDegrees(Vec3(0, 90, 0)));  // own z is world x
  o->addComponent<RotateScript>()->Speed = 3;
  // 30 steps of 3 degrees make 90, which takes up from world y to world z. A spin about world z
  // would have moved the forward axis instead.
  step(30);
  const Vec3 axis = o->forward();
  EXPECT_NEAR(glm::distance(axis, Vec3(1, 0, 0)), 0, 1e-5f) << "the spin axis stays put";
  EXPECT_NEAR(glm::distance(o->up(), Vec3(0, 0, 1)), 0, 1e-4f) << "90 degrees about own z";
}

class HouseControllerTest : public WorldFixture {
 protected:
  HouseControllerTest() {
    GameObject* hub = scene_.createObject("GameController");
    hub->setTag("GameController");
    gc_ = hub->addComponent<GameController>();
    panel_ = scene_.createObject("HouseMenu");
    panel_->setActive(false);
    building_ = scene_.createObject("HouseBuilding");
    GameObject* house = scene_.createObject("HouseTrigger");
    house->setPosition(Vec3(0, 1, 0));
    auto* box = house->addComponent<eng::BoxCollider>();
    // Centred on the object at (0, 1, 0), the box spans -2 to 2 in x and z and 0 to 2 in y, so
    // outside_ at x = 20 is well clear.
    box->setSize(Vec3(4, 2, 4));
    box->setTrigger(true);
    house_ = house->addComponent<HouseController>();
    house_->_OpenMenu = panel_->ref();
    house_->Anim = building_->addComponent<eng::Animator>();
    player_ = scene_.createObject("Worker");
    player_->setTag("Player");
    player_->addComponent<eng::CharacterMover>();
    player_->setPosition(outside_);
    other_ = scene_.createObject("Crate");
    other_->setTag("Untagged");
    other_->addComponent<eng::BoxCollider>();
    other_->setPosition(outside_ + Vec3(0, 0, 5));
    step();
  }

  void walk(GameObject* who, bool in) {
    who->setPosition(in ? Vec3(0, 1, 0) : outside_);
    // Objects are set down at once, so these steps are what gives physics the time to report the
    // new overlap or its end.
    step(2);
  }

  const Vec3 outside_{20, 1, 0};
  GameController* gc_ = nullptr;
  HouseController* house_ = nullptr;
  GameObject* panel_ = nullptr;
  GameObject* building_ = nullptr;
  GameObject* player_ = nullptr;
  GameObject* other_ = nullptr;
};

TEST_F(HouseControllerTest, DormantWhileTheBuildingsAnimatorExistsThenOpensOnEveryEntry) {
  EXPECT_EQ(house_->GC.get(), gc_);
  walk(player_, true);
  EXPECT_FALSE(panel_->activeSelf()) << "still being built";
  walk(player_, false);

  // The house waits on the animator component, so that alone is removed and the building object
  // stays. The player was taken out first, which makes the next move in a new entry.
  scene_.destroy(building_->getComponent<eng::Animator>());
  step();
  walk(other_, true);
  EXPECT_FALSE(panel_->activeSelf()) << "only the player opens it";
  // The crate is still inside, so the player's entry has to count on its own.
  walk(player_, true);
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_EQ(gc_->OpenMenu, panel_->ref());

  gc_->HouseMenuClose();
  EXPECT_FALSE(panel_->activeSelf());
  walk(player_, false);
  EXPECT_FALSE(panel_->activeSelf()) << "leaving does nothing";
  walk(player_, true);
  EXPECT_TRUE(panel_->activeSelf()) << "opens again on the next entry";
}

}  // namespace
}  // namespace game::test
