/*
 * Follows behaviours from awake through enable, start and the step and frame hooks to disable and
 * destroy. Recorder components write labelled entries such as "a:awake" into a Journal, and their
 * counters tell how many steps and frames reached them. Some tests let a FrameLoop drive the
 * scene, others call a single scene phase directly to isolate it. Journals are often cleared
 * midway, so an expected list holds only what happened since.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/scene/frame_loop.h"
#include "test_types.h"

using namespace eng;
using test::Journal;
using test::Recorder;

namespace {

// Sets label and journal before attaching, because attaching to an active object outside loading
// runs awake and enable at once; with addComponent those two entries would be missed.
Recorder* addRecorder(GameObject* o, const std::string& label, Journal& j) {
  auto owned = std::make_unique<Recorder>();
  owned->label = label;
  owned->journal = &j;
  Recorder* r = owned.get();
  o->attachComponent(std::move(owned), typeKeyOf<Recorder>());
  return r;
}

}  // namespace

TEST(Lifecycle, LoadingGivesAwakeAndEnableToAllBeforeAnyStart) {
  Journal j;
  Scene scene(test::registry());
  scene.beginLoading();
  GameObject* a = scene.createObject("A");
  GameObject* b = scene.createObject("B");
  GameObject* hidden = scene.createObject("Hidden");
  // Inactive when loading finishes, so "h" shows up in neither the wake-up entries nor the starts.
  hidden->setActive(false);
  addRecorder(a, "a", j);
  addRecorder(b, "b", j);
  addRecorder(hidden, "h", j);
  EXPECT_TRUE(j.empty());
  scene.finishLoading();
  EXPECT_EQ(j, (Journal{"a:awake", "b:awake", "a:enable", "b:enable"}));
  j.clear();
  scene.runPendingStarts();
  EXPECT_EQ(j, (Journal{"a:start", "b:start"}));
}

TEST(Lifecycle, RuntimeAddWakesAtOnceAndStartsBeforeFirstStepOrFrame) {
  Journal j;
  Scene scene(test::registry());
  FrameLoop loop(scene);
  GameObject* o = scene.createObject("O");
  Recorder* r = addRecorder(o, "r", j);
  EXPECT_EQ(j, (Journal{"r:awake", "r:enable"}));
  EXPECT_FALSE(r->started());
  // 0.05 s gives two steps of 0.02 s and leaves 0.01 s over.
  loop.runFrameSeconds(0.05);  // two physics steps
  EXPECT_EQ(j.back(), "r:start");
  EXPECT_EQ(r->steps, 2);
  EXPECT_EQ(r->frames, 1);
}

TEST(Lifecycle, DisableEnableAndDeactivateRunHooksOnce) {
  Journal j;
  Scene scene(test::registry());
  FrameLoop loop(scene);
  GameObject* parent = scene.createObject("P");
  GameObject* o = scene.createObject("O", parent);
  Recorder* r = addRecorder(o, "r", j);
  loop.runFrameSeconds(0.02);
  j.clear();

  r->setEnabled(false);
  // The repeated call changes nothing, so the journal gets a single disable entry; the same goes
  // for the second setActive(false) below.
  r->setEnabled(false);
  loop.runFrameSeconds(0.02);
  EXPECT_EQ(r->steps, 1);  // no hooks while disabled
  r->setEnabled(true);
  parent->setActive(false);
  parent->setActive(false);
  loop.runFrameSeconds(0.02);
  EXPECT_EQ(r->steps, 1);
  parent->setActive(true);
  EXPECT_EQ(j, (Journal{"r:disable", "r:enable", "r:disable", "r:enable"}));
}

TEST(Lifecycle, DisabledBehaviourStartsOnlyWhenFirstEnabled) {
  Journal j;
  Scene scene(test::registry());
  FrameLoop loop(scene);
  GameObject* o = scene.createObject("O");
  Recorder* r = o->addComponent<Recorder>();
  r->setEnabled(false);
  // Connected only after the disable, so the journal starts with the later enable.
  r->journal = &j;
  loop.runFrameSeconds(0.02);
  EXPECT_FALSE(r->started());
  r->setEnabled(true);
  loop.runFrameSeconds(0.02);
  EXPECT_TRUE(r->started());
  EXPECT_EQ(j, (Journal{"r:enable", "r:start"}));
}

TEST(Lifecycle, DestroyRunsDisableThenDestroyAtEndOfFrameAndStopsHooks) {
  Journal j;
  Scene scene(test::registry());
  FrameLoop loop(scene);
  GameObject* o = scene.createObject("O");
  Recorder* r = addRecorder(o, "r", j);
  loop.runFrameSeconds(0.02);
  const int steps = r->steps;
  scene.destroy(o);
  // Marked objects get no more hooks, even within the same frame.
  scene.runPhysicsStepHooks();
  EXPECT_EQ(r->steps, steps);
  j.clear();
  loop.runFrameSeconds(0.02);
  EXPECT_EQ(j, (Journal{"r:disable", "r:destroy"}));
}

TEST(Lifecycle, ObjectsAddedDuringHooksWaitForTheNextPhase) {
  // A behaviour that spawns another one from its step hook.
  class Spawner : public Behaviour {
   public:
    int spawned = 0;
    void physicsStep() override {
      // The counter rises on each step but only the first three create an object, so five steps
      // leave three.
      if (spawned++ < 3) object().scene().createObject("Spawned")->addComponent<Recorder>();
    }
  };
  Scene scene(test::registry());
  FrameLoop loop(scene);
  scene.createObject("S")->addComponent<Spawner>();
  loop.runFrameSeconds(0.1);  // five steps
  // An empty tag matches the untagged objects, which includes the spawner's own; it has no
  // Recorder and is skipped below.
  auto spawned = scene.findAllWithTag("");
  int recorders = 0, stepped = 0;
  for (auto* o : spawned)
    if (auto* r = o->getComponent<Recorder>()) {
      ++recorders;
      stepped += r->steps;
    }
  EXPECT_EQ(recorders, 3);
  // Spawned in steps 1, 2, 3; each starts with the next step: 4 + 3 + 2 steps.
  EXPECT_EQ(stepped, 9);
}

TEST(Lifecycle, PauseNotificationReachesLiveBehaviours) {
  Journal j;
  Scene scene(test::registry());
  addRecorder(scene.createObject("A"), "a", j);
  GameObject* off = scene.createObject("Off");
  addRecorder(off, "off", j);
  off->setActive(false);
  // Drops the wake-up entries and the disable of "off", leaving only the pause messages to
  // compare.
  j.clear();
  scene.broadcastApplicationPause(true);
  scene.broadcastApplicationPause(false);
  EXPECT_EQ(j, (Journal{"a:pause", "a:resume"}));
}
