/*
 * Exercises the animator through real frames: timed events, states chosen by flags, poses written
 * to transforms, and controllers that are loaded, cloned or validated. A scene test attaches a
 * controller to an object, often with a Recorder or Hook beside it, and compares the calls
 * returned by frame() with the expected ones, in order. A Hook runs test code in the middle of
 * event delivery, such as destroying the animator that is calling it. Clip time advances by frame
 * time multiplied by speed, and the expected numbers follow from that. The last test needs no
 * scene and calls validateController() directly.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "anim_fixture.h"
#include "platform/anim/animation_library.h"
#include "platform/anim/particle_effect.h"
#include "platform/anim/particle_system.h"

namespace eng::test {
namespace {

// Game-side handlers that animation events call by the names the game uses; each runs
// whatever the test put under its name, after logging the call.
class Hook : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  // Keyed by method name. The function receives the Hook itself, so it can reach the object and
  // scene it runs on.
  std::map<std::string, std::function<void(Hook&)>> on;

  void EndAnim() { call("EndAnim"); }
  void DisableDestroy() { call("DisableDestroy"); }
  void Act() { call("Act"); }

  // A routine that removes the animator after a delay, so the removal comes from a timer and not
  // from an event of the clip.
  Routine FinishIE(double seconds) {
    co_await WaitSeconds(seconds);
    scene().destroy(object().getComponent<Animator>());
  }

  static void describe(TypeBuilder<Hook>& t) {
    t.method("EndAnim", &Hook::EndAnim);
    t.method("DisableDestroy", &Hook::DisableDestroy);
    t.method("Act", &Hook::Act);
  }

 private:
  void call(const std::string& name) {
    if (out) out->push_back("Hook: " + name);
    // A name with no entry is logged and does nothing else, so a clip may call a handler the test
    // has not armed.
    if (auto it = on.find(name); it != on.end()) it->second(*this);
  }
};

class AnimatorTest : public AnimSceneTest {
 protected:
  // The base constructor has already registered the animation types and Recorder; only Hook is
  // left to add.
  AnimatorTest() { types_.add<Hook>("Hook"); }

  Hook* addHook(GameObject* o) {
    auto* h = o->addComponent<Hook>();
    h->out = &calls_;
    return h;
  }
};

TransformTrack positionTrack(std::string path, std::vector<Vec3Key> keys) {
  TransformTrack t;
  t.path = std::move(path);
  t.position = std::move(keys);
  return t;
}

// A looping clip that slides its object along x at 10 units per second.
AnimationClip slide(float length, bool loop, std::vector<AnimationEvent> events = {}) {
  // The empty path addresses the animated object itself. With length 1 the keys run from x = 0 to
  // x = 10, so 0.25 s of clip time gives x = 2.5.
  return clip("slide", length, loop, std::move(events), {positionTrack("", {{0, Vec3(0)}, {length, Vec3(10 * length, 0, 0)}})});
}

// A quaternion and its negative describe the same rotation, hence the absolute value. For unit
// quaternions the limit allows about half a degree of difference.
bool sameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// --- events ------------------------------------------------------------------------------

TEST_F(AnimatorTest, EventsReachEveryBehaviourWithTheMethodOncePerPassAtHighSpeedAndLongFrames) {
  GameObject* player = scene_.createObject("Player");
  addRecorder(player, "A");
  addRecorder(player, "B");
  // One event lies at 0 and one exactly at the length, so at each wrap the Ping that ends a pass
  // must come before the Note that starts the next.
  const AnimationClip chop = clip("chop", 0.4f, true,
                                  {event(0.0f, "Note", std::string("start")), event(0.1f, "Hit", 1),
                                   event(0.25f, "Weigh", 0.5f), event(0.4f, "Ping")});
  Animator* a = addAnimator(player, controllerOf({state("Rubka", {}, chop)}));
  a->setSpeed(1.75f);

  // Short frames, then hitches that each skip over several events and passes.
  const std::vector<double> frames = {1.0 / 60, 1.0 / 60, 0.7, 1.0 / 60, 1.3, 0.05, 0.33};
  std::vector<std::vector<std::string>> got;
  std::vector<double> steps;
  for (double f : frames) {
    got.push_back(frame(f));
    // The oracle is fed the delta the scene clock reports, a float, and not the requested f, so
    // both sides work from the same time step.
    steps.push_back(double(scene_.clock().deltaSeconds()) * 1.75);
  }
  ASSERT_TRUE(framesMissEvents(chop, steps));
  const auto expected = expectedEvents(chop, steps);
  for (size_t f = 0; f < frames.size(); ++f) {
    std::vector<std::string> both;  // each event reaches A, then B, before the next event
    for (const auto& call : expected[f]) {
      both.push_back("A: " + call);
      both.push_back("B: " + call);
    }
    EXPECT_EQ(got[f], both) << "frame " << f;
  }
  // 1.3 s at speed 1.75 is 2.275 s of clip, or about 5.7 passes of 0.4 s. With four events a pass
  // that is at least 20, so 12 is a loose lower bound.
  EXPECT_GE(expected[4].size(), 12u);  // the 1.3 s hitch alone covered more than five passes
}

TEST_F(AnimatorTest, AOneShotSkippedInOneFrameFiresEachEventThenRestsAtItsEnd) {
  GameObject* node = scene_.createObject("Node");
  addRecorder(node);
  Animator* a = addAnimator(node, controllerOf({state("hit", {}, clip("hit", 0.5f, false,
                                                                       {event(0.0f, "Note", std::string("a")), event(0.2f, "Hit", 2),
                                                                        event(0.5f, "Note", std::string("end"))}))}));
  a->setSpeed(1.75f);
  // One second at speed 1.75 would carry the clip to 1.75 s, far beyond its 0.5 s, yet the three
  // events arrive once each and in time order.
  EXPECT_EQ(frame(1.0), as("R", {"Note a", "Hit 2", "Note end"}));
  // The time stops at the clip's length and does not run on; 0.5 has an exact binary form, so
  // plain equality works.
  EXPECT_EQ(a->stateTime(), 0.5);
  EXPECT_FALSE(a->isAnimating());
  EXPECT_EQ(animation().animatingCount(), 0u);
  EXPECT_TRUE(frame(1.0).empty());
}

TEST_F(AnimatorTest, AnEventNobodyHandlesIsReportedOnceAndTheOthersStillArrive) {
  GameObject* o = scene_.createObject("Counter");
  addRecorder(o);
  addAnimator(o, controllerOf({state("bump", {}, clip("bump", 0.1f, true, {event(0.0f, "Nope"), event(0.05f, "Ping")}))}));
  // Each 0.1 s frame is one full pass, so one Ping is due. The unhandled event before it must not
  // stop the delivery.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(0.1), as("R", {"Ping"})) << i;
  size_t warnings = 0;
  // The comparison yields 0 or 1, so the sum counts the entries naming the method. Ten passes met
  // the event, but one report is allowed.
  for (const LogEntry& e : capture_.entries()) warnings += e.message.find("\"Nope\"") != std::string::npos;
  EXPECT_EQ(warnings, 1u);
}

TEST_F(AnimatorTest, AHandlerThatDeactivatesDisablesOrReplacesTheAnimatorEndsTheRestOfThatPass) {
  struct Case {
    const char* name;
    std::function<void(Hook&)> act;
  };
  // This controller is also held by the test and by the lambda that captures it, so it stays alive
  // across the cases.
  auto other = controllerOf({state("other", {}, clip("other", 1.0f, true, {event(0.0f, "Note", std::string("other"))}))});
  const std::vector<Case> cases = {
      {"deactivate", [](Hook& h) { h.object().setActive(false); }},
      {"disable", [](Hook& h) { h.object().getComponent<Animator>()->setEnabled(false); }},
      {"replace the controller", [other](Hook& h) { h.object().getComponent<Animator>()->setController(other); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = scene_.createObject(c.name);
    addRecorder(o);
    Hook* h = addHook(o);
    h->on["Act"] = c.act;
    // Only the animator holds this controller, so replacing it frees the events in flight.
    Animator* a = addAnimator(o, controllerOf({state("s", {}, clip("s", 1.0f, true, {event(0.1f, "Act"), event(0.2f, "Ping")}))}));
    // Half a second passes both events, at 0.1 and 0.2. The missing Ping shows that the rest of
    // the pass was dropped once Act had changed the animator.
    EXPECT_EQ(frame(0.5), (std::vector<std::string>{"Hook: Act"}));
    // True for the replacing case alone. The new clip has not played yet, so its event at 0
    // arrives in the next frame.
    if (a->controller() == other) {
      EXPECT_EQ(frame(0.1), as("R", {"Note other"}));
    }
    scene_.destroy(o);
    // Gives the scene a frame after the destroy, so the next case starts without this object.
    frame(0.01);
  }
}

TEST_F(AnimatorTest, AnEventMayCloneAndPlayTheFirstParticleEffectOfTheScene) {
  // The clone makes the scene's particle system while the frame loop walks the systems.
  GameObject* prefab = scene_.createObject("PSprefab");
  prefab->setActive(false);  // a template never wakes, so no particle system yet
  prefab->addComponent<ParticleEffect>();
  GameObject* node = scene_.createObject("Node");
  ParticleEffect* effect = nullptr;
  // The handler sets effect through its reference, which lets the test see the clone afterwards.
  // The copy is switched on explicitly because its template is inactive.
  addHook(node)->on["Act"] = [&effect, prefab, node](Hook&) {
    GameObject* copy = node->scene().clone(*prefab, node);
    copy->setActive(true);
    effect = copy->getComponent<ParticleEffect>();
    effect->play();
  };
  addAnimator(node, controllerOf({state("hit", {}, clip("hit", 0.2f, false, {event(0.1f, "Act")}))}));
  scene_.system<AnimationLibrary>();  // some other system walked after the animation's
  // Guards the set-up: with a particle system already present, the event would no longer create
  // the first one during the walk.
  ASSERT_EQ(scene_.findSystem<ParticleSystem>(), nullptr);
  frame(0.2);
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(scene_.findSystem<ParticleSystem>(), nullptr);
  EXPECT_TRUE(effect->isPlaying());
  frame(0.1);
  // An age above zero means the system created inside the event is being updated in later frames.
  EXPECT_GT(effect->particles()[0].age, 0.0f);
}

// --- states and flags --------------------------------------------------------------------

TEST_F(AnimatorTest, AFlagChangeSwitchesStateAtTheNextFrameAndRestartsTheNewClip) {
  GameObject* o = scene_.createObject("Worker");
  addRecorder(o);
  // The first listed state whose conditions hold is the one that plays. The idle state has no
  // conditions and so fits at any time, which is why it must stand last.
  Animator* a = addAnimator(
      o, controllerOf({state("chop", {{"Rubka", true}}, clip("chop", 0.5f, true, {event(0.0f, "Note", std::string("chop")), event(0.25f, "Hit", 1)})),
                       state("run", {{"Run", true}}, clip("run", 0.6f, true, {event(0.0f, "Note", std::string("run"))})),
                       state("idle", {}, clip("idle", 1.0f, true, {event(0.0f, "Note", std::string("idle"))}))}));
  // The state is chosen as soon as the controller is set, with no frame needed.
  ASSERT_NE(a->currentState(), nullptr);
  EXPECT_EQ(a->currentState()->name, "idle");
  EXPECT_EQ(frame(0.3), as("R", {"Note idle"}));

  a->setBool("Rubka", true);
  EXPECT_TRUE(a->getBool("Rubka"));
  EXPECT_EQ(a->currentState()->name, "idle");  // not before the update
  EXPECT_EQ(frame(0.1), as("R", {"Note chop"}));
  EXPECT_EQ(a->currentState()->name, "chop");
  EXPECT_NEAR(a->stateTime(), 0.1, 1e-6);  // from 0, not from where idle was

  a->setBool("Run", true);    // chop is listed first and still holds
  a->setBool("Rubka", true);  // no change, no restart
  // Clip time goes from 0.1 to 0.3 and passes the Hit at 0.25. A restart would have logged the
  // Note at 0 again.
  EXPECT_EQ(frame(0.2), as("R", {"Hit 1"}));
  EXPECT_EQ(a->currentState()->name, "chop");
  EXPECT_NEAR(a->stateTime(), 0.3, 1e-6);

  a->setBool("Rubka", false);
  // With Rubka off, the Run flag set earlier takes effect, and the run clip starts from its
  // beginning.
  EXPECT_EQ(frame(0.1), as("R", {"Note run"}));
  a->setBool("Run", false);
  EXPECT_EQ(frame(0.05), as("R", {"Note idle"}));
  EXPECT_NEAR(a->stateTime(), 0.05, 1e-6);
}

TEST_F(AnimatorTest, ControllerFlagsStartAtTheirValuesAndNoStateMeansRest) {
  GameObject* o = scene_.createObject("MoneyCounter");
  addRecorder(o);
  // The only state wants Idle to be false, but the controller's own flag starts it as true, so
  // nothing fits and no clip plays.
  Animator* a = addAnimator(o, controllerOf({state("bump", {{"Idle", false}}, clip("bump", 0.2f, true, {event(0.0f, "Ping")}))},
                                            {{"Idle", true}}));
  EXPECT_TRUE(a->getBool("Idle"));
  // A flag that was never declared or set reads as false.
  EXPECT_FALSE(a->getBool("Never"));
  EXPECT_EQ(a->currentState(), nullptr);
  EXPECT_EQ(animation().animatingCount(), 0u);  // resting costs nothing
  EXPECT_TRUE(frame(0.1).empty());

  a->setBool("Idle", false);
  EXPECT_EQ(frame(0.1), as("R", {"Ping"}));
  a->setBool("Idle", true);
  // The frame is longer than the 0.2 s clip, so a Ping would show up here if the state were still
  // playing.
  EXPECT_TRUE(frame(0.3).empty());
  EXPECT_EQ(a->currentState(), nullptr);
  EXPECT_EQ(animation().animatingCount(), 0u);
}

TEST_F(AnimatorTest, TheHitAnimationEndedByItsOwnEventPlaysAgainWhenSwitchedBackOn) {
  GameObject* node = scene_.createObject("Tree");
  Hook* hook = addHook(node);
  // The clip's last event switches off the animator that is delivering it.
  hook->on["EndAnim"] = [](Hook& h) { h.object().getComponent<Animator>()->setEnabled(false); };
  addRecorder(node);
  Animator* a = addAnimator(node, controllerOf({state("hit", {{"SpawnBool", true}},
                                                      clip("hit", 0.5f, false, {event(0.0f, "Note", std::string("hit")), event(0.5f, "EndAnim")}))}));
  // SpawnBool has not been set yet, so the only state does not hold.
  EXPECT_EQ(a->currentState(), nullptr);
  for (int hitNumber = 0; hitNumber < 2; ++hitNumber) {
    SCOPED_TRACE(hitNumber);
    // In the second round the flag is already true and setting it changes nothing, so it is the
    // re-enabling that must restart the clip.
    a->setEnabled(true);
    a->setBool("SpawnBool", true);  // stays true after the first hit
    EXPECT_EQ(frame(0.3), as("R", {"Note hit"}));
    // The clip reaches 0.6 s in total, beyond its 0.5 s end, where EndAnim fires.
    EXPECT_EQ(frame(0.3), (std::vector<std::string>{"Hook: EndAnim"}));
    EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(frame(1.0).empty());
  }
}

// --- enable, disable, destroy ------------------------------------------------------------

TEST_F(AnimatorTest, AStoppedAnimatorDoesNotAdvanceAndRestartsWhenBack) {
  struct Way {
    const char* name;
    std::function<void(Animator&, GameObject& parent, bool on)> set;
  };
  // Either switch stops the animator: its own enabled flag, or an inactive parent while the
  // component itself stays enabled.
  const std::vector<Way> ways = {
      {"component disabled", [](Animator& a, GameObject&, bool on) { a.setEnabled(on); }},
      {"parent hidden", [](Animator&, GameObject& parent, bool on) { parent.setActive(on); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    GameObject* panel = scene_.createObject("Panel");
    GameObject* o = scene_.createObject("Counter", panel);
    addRecorder(o);
    Animator* a = addAnimator(o, controllerOf({state("s", {}, slide(1.0f, true, {event(0.0f, "Note", std::string("start")), event(0.5f, "Ping")}))}));
    frame(0.25);
    ASSERT_NEAR(o->localPosition().x, 2.5f, 1e-4f);

    way.set(*a, *panel, false);
    // An unchanged version proves that no transform was written at all, which comparing positions
    // could not show if the same pose were written again.
    const uint64_t version = o->transformVersion();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame(0.5).empty());
    // Stopping freezes the time at 0.25; it goes back to 0 when the animator returns.
    EXPECT_NEAR(a->stateTime(), 0.25, 1e-6);
    EXPECT_EQ(o->transformVersion(), version);
    EXPECT_EQ(animation().animatingCount(), 0u);

    way.set(*a, *panel, true);
    EXPECT_NEAR(o->localPosition().x, 0.0f, 1e-6f);  // the start pose, at once
    // The event at 0 fires again, since coming back counts as a new start of the clip.
    EXPECT_EQ(frame(0.1), as("R", {"Note start"}));
    EXPECT_NEAR(o->localPosition().x, 1.0f, 1e-4f);
    scene_.destroy(panel);
    frame(0.01);
  }
}

TEST_F(AnimatorTest, ADestroyedAnimatorLeavesTheObjectInItsLastPose) {
  struct Way {
    const char* name;
    std::function<void(Hook&)> arm;
  };
  // Both ways use the same clip. In the timed one nothing is armed under DisableDestroy, so if
  // that event fires it is only logged and the routine does the removing.
  const std::vector<Way> ways = {
      {"from an animation event", [](Hook& h) { h.on["DisableDestroy"] = [](Hook& self) { self.scene().destroy(self.object().getComponent<Animator>()); }; }},
      {"from a timed routine", [](Hook& h) { h.startRoutine("FinishIE", h.FinishIE(0.7)); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    GameObject* o = scene_.createObject("Building");
    Hook* h = addHook(o);
    // A Ref tests false once its component is destroyed, so the test can ask about the animator
    // afterwards, where a raw pointer would dangle.
    Ref<Animator> a = addAnimator(o, controllerOf({state("s", {}, slide(1.0f, true, {event(0.7f, "DisableDestroy")}))}));
    way.arm(*h);
    frame(0.5);
    frame(0.2);  // the event or the routine comes due at 0.7 s
    EXPECT_FALSE(a);
    const Vec3 pose = o->localPosition();
    // The pose is the one at the moment of removal: 0.7 s at 10 units per second.
    EXPECT_NEAR(pose.x, 7.0f, 1e-3f);
    const uint64_t version = o->transformVersion();
    for (int i = 0; i < 3; ++i) frame(0.3);
    EXPECT_EQ(o->localPosition(), pose);
    // The version stays the same over three more frames, so nothing writes to the transform after
    // the animator has gone.
    EXPECT_EQ(o->transformVersion(), version);
    EXPECT_EQ(animation().animatingCount(), 0u);
    scene_.destroy(o);
    frame(0.01);
  }
}

// --- poses -------------------------------------------------------------------------------

TEST_F(AnimatorTest, KeyframesInterpolatePositionRotationAndScaleOnChildPaths) {
  GameObject* rig = scene_.createObject("Rig");
  GameObject* arm = scene_.createObject("Arm", rig);
  GameObject* hand = scene_.createObject("Hand", arm);
  GameObject* tail = scene_.createObject("Tail", rig);
  arm->setLocalPosition(Vec3(1, 0, 0));

  // A path segment may be a child's index or its name: here child 0 of the rig, the arm, and then
  // Hand below it.
  TransformTrack handTrack = positionTrack("0/Hand", {{0, Vec3(0)}, {1, Vec3(2, 4, -6)}});
  TransformTrack armTrack;
  armTrack.path = "Arm";
  armTrack.rotation = {{0, identityQuat()}, {1, quatFromEulerDegrees(Vec3(0, 90, 0))}};
  TransformTrack tailTrack;
  // An index alone also works: child 1 of the rig is the tail.
  tailTrack.path = "1";
  tailTrack.scale = {{0.5f, Vec3(3)}, {0, Vec3(1)}, {1, Vec3(1)}};  // listed out of order on purpose
  TransformTrack rigTrack;
  rigTrack.path = "";
  // From 170 to -170 degrees the short way is 20 degrees through 180, so a quarter of the clip
  // turns it by 5, to 175.
  rigTrack.rotation = {{0, quatFromEulerDegrees(Vec3(0, 170, 0))}, {1, quatFromEulerDegrees(Vec3(0, -170, 0))}};
  // No object matches this path. The other tracks must still play, and the log has to name the
  // path that was not found.
  TransformTrack missing = positionTrack("9/Nope", {{0, Vec3(5)}});
  addAnimator(rig, controllerOf({state("pose", {}, clip("pose", 1.0f, false, {}, {handTrack, armTrack, tailTrack, rigTrack, missing}))}));

  struct Expect {
    double at;
    Vec3 hand;
    float armYaw, tailScale, rigYaw;
  };
  // The rig turns the short way through 180 degrees, never back through 0.
  const std::vector<Expect> table = {
      {0.25, Vec3(0.5f, 1, -1.5f), 22.5f, 2.0f, 175.0f},
      {0.5, Vec3(1, 2, -3), 45.0f, 3.0f, 180.0f},
      {0.75, Vec3(1.5f, 3, -4.5f), 67.5f, 2.0f, 185.0f},
      {1.0, Vec3(2, 4, -6), 90.0f, 1.0f, 190.0f},
      {2.0, Vec3(2, 4, -6), 90.0f, 1.0f, 190.0f},  // held at the end
  };
  double now = 0;
  for (const Expect& e : table) {
    SCOPED_TRACE(e.at);
    // Each row advances by the difference from the row before, so at speed 1 the total time equals
    // e.at.
    frame(e.at - now);
    now = e.at;
    const Vec3 h = hand->localPosition();
    EXPECT_NEAR(glm::distance(h, e.hand), 0.0f, 1e-4f) << h.x << " " << h.y << " " << h.z;
    EXPECT_TRUE(sameRotation(arm->localRotation(), quatFromEulerDegrees(Vec3(0, e.armYaw, 0))));
    EXPECT_NEAR(tail->localScale().x, e.tailScale, 1e-4f);
    EXPECT_TRUE(sameRotation(rig->localRotation(), quatFromEulerDegrees(Vec3(0, e.rigYaw, 0))));
    EXPECT_EQ(arm->localPosition(), Vec3(1, 0, 0));  // the arm's track only turns it
  }
  EXPECT_TRUE(capture_.contains("\"9/Nope\""));
}

TEST_F(AnimatorTest, ShowingAnObjectPlaysItsClipFromTheStart) {
  struct Way {
    const char* name;
    bool viaParent;
  };
  for (const Way way : {Way{"the pop-up itself", false}, Way{"its parent panel", true}}) {
    SCOPED_TRACE(way.name);
    GameObject* panel = scene_.createObject("ScorePanel");
    GameObject* popup = scene_.createObject("TextAnimator", panel);
    addRecorder(popup);
    TransformTrack grow;
    // The track's path stays empty, so it scales the pop-up itself, from nothing to full size in
    // half a second.
    grow.scale = {{0, Vec3(0)}, {0.5f, Vec3(1)}};
    Animator* a = addAnimator(popup, controllerOf({state("pop", {}, clip("pop", 0.5f, false, {event(0.0f, "Note", std::string("shown"))}, {grow}))}));
    // The first showing runs past the 0.5 s end, so the rounds below restart a clip that had
    // already finished.
    EXPECT_EQ(frame(0.6), as("R", {"Note shown"}));
    EXPECT_EQ(popup->localScale(), Vec3(1));
    EXPECT_FALSE(a->isAnimating());

    GameObject* shown = way.viaParent ? panel : popup;
    // Two rounds, because the second one hides the pop-up in the middle of its clip and not after
    // the end.
    for (int again = 0; again < 2; ++again) {
      shown->setActive(false);
      frame(0.1);
      shown->setActive(true);
      EXPECT_EQ(popup->localScale(), Vec3(0));  // the start pose shows before any frame runs
      EXPECT_EQ(frame(0.25), as("R", {"Note shown"}));
      // 0.25 s is half of the 0.5 s growth, hence scale 0.5.
      EXPECT_NEAR(popup->localScale().x, 0.5f, 1e-4f);
    }
    scene_.destroy(panel);
    frame(0.01);
  }
}

// --- data, library, cloning --------------------------------------------------------------

TEST_F(AnimatorTest, TheLoaderNamesALibraryControllerThroughTheRegisteredField) {
  AnimatorController pop;
  pop.states.push_back(state("pop", {}, clip("pop", 0.5f, true, {event(0.0f, "Ping")})));
  scene_.system<AnimationLibrary>().add("popup", pop);

  const TypeInfo* info = types_.find("Animator");
  ASSERT_NE(info, nullptr);
  // The fields are set between beginLoading() and finishLoading(), and the outcome is checked once
  // loading has finished.
  scene_.beginLoading();
  GameObject* good = scene_.createObject("Good");
  GameObject* bad = scene_.createObject("Bad");
  addRecorder(good);
  auto* a = good->addComponent<Animator>();
  auto* b = bad->addComponent<Animator>();
  std::string err;
  ASSERT_TRUE(info->field("controller")->set(*a, FieldValue(std::string("popup")), err)) << err;
  ASSERT_TRUE(info->field("speed")->set(*a, FieldValue(2), err)) << err;  // an int serves a float
  // The setter accepts a name the library does not have. The mistake shows later as a null
  // controller and a message in the log, not through err.
  ASSERT_TRUE(info->field("controller")->set(*b, FieldValue(std::string("no-such")), err)) << err;
  // A string cannot serve as a float, so the setter refuses it, and the check below still finds
  // the speed at 2.
  EXPECT_FALSE(info->field("speed")->set(*a, FieldValue(std::string("fast")), err));
  scene_.finishLoading();

  EXPECT_EQ(a->controller(), scene_.system<AnimationLibrary>().find("popup"));
  EXPECT_EQ(a->speed(), 2.0f);
  EXPECT_EQ(*info->field("controller")->get(*a).as<std::string>(), "popup");
  EXPECT_EQ(frame(0.3), as("R", {"Ping", "Ping"}));  // 0.6 s of a 0.5 s loop at speed 2
  EXPECT_EQ(b->controller(), nullptr);
  EXPECT_TRUE(capture_.contains("no animator controller named \"no-such\""));

  a->setSpeed(-3);
  // Negative speeds become 0, so a clip does not play backwards.
  EXPECT_EQ(a->speed(), 0.0f);
}

TEST_F(AnimatorTest, ACloneSharesTheControllerAndCopiesFlagsAndSpeedThenPlaysOnItsOwn) {
  // The lambda is called on the spot, so add() receives the finished controller.
  scene_.system<AnimationLibrary>().add("tree", [] {
    AnimatorController c;
    c.states.push_back(state("hit", {{"SpawnBool", true}}, slide(1.0f, false, {event(0.0f, "Note", std::string("hit"))})));
    return c;
  }());
  GameObject* prefab = scene_.createObject("TreePrefab");
  addRecorder(prefab, "prefab");
  auto* source = prefab->addComponent<Animator>();
  source->setControllerName("tree");
  source->setSpeed(1.5f);
  source->setBool("SpawnBool", true);
  source->setBool("Extra", true);
  // 0.4 s at speed 1.5 is 0.6 s of clip, which leaves the source at x = 6 before it is cloned.
  frame(0.4);
  prefab->setActive(false);

  GameObject* copy = scene_.clone(*prefab, nullptr);
  copy->setActive(true);
  auto* cloned = copy->getComponent<Animator>();
  ASSERT_NE(cloned, nullptr);
  for (auto* r : copy->getComponents<Recorder>()) {
    // Recorder registers methods but no fields, so the test points the copy's recorders at the
    // list and renames them itself.
    r->out = &calls_;
    r->who = "copy";
  }
  // Equal pointers mean that the controller is shared and not duplicated.
  EXPECT_EQ(cloned->controller(), source->controller());
  EXPECT_EQ(cloned->controllerName(), "tree");
  EXPECT_EQ(cloned->speed(), 1.5f);
  EXPECT_TRUE(cloned->getBool("SpawnBool"));
  EXPECT_TRUE(cloned->getBool("Extra"));
  EXPECT_EQ(frame(0.2), as("copy", {"Note hit"}));  // from its own start, not the source's time
  // 0.2 s at speed 1.5 is 0.3 s from the clip's start, so x = 3. Going on from the source's 0.6 s
  // would have given 9.
  EXPECT_NEAR(copy->localPosition().x, 3.0f, 1e-4f);
  EXPECT_NEAR(prefab->localPosition().x, 6.0f, 1e-4f);  // the template kept its pose
  EXPECT_FALSE(capture_.contains("no animator controller"));
}

TEST_F(AnimatorTest, AClipCrowdedWithEventsFiresABoundedNumberAFrameAndSaysSoOnce) {
  // A millisecond loop with a thousand events passes sixteen thousand of them in a 60 Hz frame.
  std::vector<AnimationEvent> crowd;
  // The times are spread evenly from 0 to just under 0.001 s, so all of them lie inside the clip.
  for (int i = 0; i < 1000; ++i) crowd.push_back(event(0.001f * float(i) / 1000.0f, "Ping"));
  GameObject* o = scene_.createObject("Buzzer");
  addRecorder(o);
  addAnimator(o, controllerOf({state("Buzz", {}, clip("Buzz", 0.001f, true, crowd))}));
  // The frame returns exactly the cap, so calls beyond it are dropped and do not pile up for the
  // next frame.
  for (int f = 0; f < 30; ++f) EXPECT_EQ(frame(1.0 / 60).size(), ClipCursor::kMaxEventsPerStep) << "frame " << f;
  size_t warnings = 0;
  for (const LogEntry& e : capture_.entries())
    warnings += e.message == "animator on Buzzer: clip \"Buzz\" passes more than 1024 events in one frame; the rest "
                             "of them are dropped";
  // All thirty frames hit the cap, but the message may appear only once.
  EXPECT_EQ(warnings, 1u);
}

TEST(AnimatorControllerData, ValidationNamesEachProblemByItsPath) {
  struct Case {
    const char* name;
    std::function<void(AnimatorController&)> spoil;
    std::string expected;  // a fragment of the only message
  };
  // Each case makes one mistake in a valid controller. The cases that shorten the clip also clear
  // its events and tracks, because times up to 1 would then lie past the end and could add
  // messages of their own.
  const std::vector<Case> cases = {
      {"negative length", [](AnimatorController& c) { c.states[0].clip.length = -1; }, "states[0].clip.length"},
      {"shorter than a millisecond", [](AnimatorController& c) { c.states[0].clip.length = 1e-30f; c.states[0].clip.events.clear(); c.states[0].clip.tracks.clear(); }, "states[0].clip.length: the clip \"s\" is 1e-30 s long"},
      {"looping without length", [](AnimatorController& c) { c.states[0].clip.length = 0; c.states[0].clip.events.clear(); c.states[0].clip.tracks.clear(); }, "a looping clip needs a length"},
      {"event past the end", [](AnimatorController& c) { c.states[0].clip.events[0].time = 2; }, "states[0].clip.events[0].time: 2 is past the clip length 1"},
      {"event without a method", [](AnimatorController& c) { c.states[0].clip.events[0].method.clear(); }, "states[0].clip.events[0].method"},
      {"argument of another kind", [](AnimatorController& c) { c.states[0].clip.events[0].argument = Vec3(1); }, "events[0].argument"},
      {"key before the start", [](AnimatorController& c) { c.states[0].clip.tracks[0].position[0].time = -0.5f; }, "tracks[0].position[0].time"},
      {"zero rotation", [](AnimatorController& c) { c.states[0].clip.tracks[0].rotation[0].value = Quat(0, 0, 0, 0); }, "tracks[0].rotation[0].value"},
      {"empty path segment", [](AnimatorController& c) { c.states[0].clip.tracks[0].path = "Arm//Hand"; }, "tracks[0].path"},
      {"condition without a flag", [](AnimatorController& c) { c.states[0].conditions.push_back({"", true}); }, "states[0].conditions[0].flag"},
      {"flag without a name", [](AnimatorController& c) { c.flags.push_back({"", true}); }, "flags[0].name"},
  };
  // The valid starting point has one of everything the cases spoil. Its event sits exactly at the
  // clip length of 1, which is allowed; only a later time is an error.
  auto sound = [] {
    AnimatorController c;
    TransformTrack t;
    t.path = "0/Hand";
    t.position = {{0, Vec3(0)}, {1, Vec3(1)}};
    t.rotation = {{0.5f, identityQuat()}};
    c.states.push_back(state("s", {}, clip("s", 1.0f, true, {event(1.0f, "Ping", 3)}, {t})));
    return c;
  };
  EXPECT_TRUE(validateController(sound()).empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh controller for each case keeps one mistake from leaking into the next.
    AnimatorController spoilt = sound();
    c.spoil(spoilt);
    const auto errors = validateController(spoilt);
    // Exactly one message is wanted, so a mistake must not set off others. The empty test keeps
    // the failure text from reading errors[0] when there is none.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace eng::test
