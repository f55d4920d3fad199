/*
 * Drives a FrameLoop with chosen frame lengths and checks which phases run, in what order and how
 * often. A behaviour, a scene system and a store write into one shared vector, so their entries
 * interleave exactly as the loop calls them. The other tests count steps and clock ticks over many
 * frames, and check that the loop refuses settings with which it could not step.
 */
#include <gtest/gtest.h>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/store/memory_store.h"
#include "platform/scene/frame_loop.h"
#include "test_types.h"

using namespace eng;

namespace {

// Writes what happens into one shared journal, to check the frame order.
class OrderProbe : public Behaviour {
 public:
  // Must be set before a hook runs, as the hooks write through it without a null check.
  std::vector<std::string>* journal = nullptr;
  void start() override { journal->push_back("start"); }
  void physicsStep() override { journal->push_back("step"); }
  void frame() override { journal->push_back("frame"); }
  void onDestroy() override { journal->push_back("destroy"); }
  // The wait comes before the write, so starting the routine adds no entry by itself; each resume
  // then adds one.
  Routine Tick() {
    for (;;) {
      co_await NextFrame{};
      journal->push_back("routine");
    }
  }
};

class ProbeSystem : public SceneSystem {
 public:
  explicit ProbeSystem(Scene&) {}
  std::vector<std::string>* journal = nullptr;
  void input() override { journal->push_back("input"); }
  void physicsStep(float) override { journal->push_back("world"); }
  void frameUpdate(float) override { journal->push_back("systems"); }
  void endFrame() override { journal->push_back("end"); }
};

class CountingStore : public MemoryStore {
 public:
  std::vector<std::string>* journal = nullptr;
  // Replaces the base class's commit rather than extending it, so this store only notes the call.
  void commitFrame() override { journal->push_back("commit"); }
};

}  // namespace

TEST(FrameLoop, RunsThePhasesInOrder) {
  std::vector<std::string> j;
  CountingStore store;
  store.journal = &j;
  Services services;
  services.store = &store;
  Scene scene(test::registry(), services);
  scene.system<ProbeSystem>().journal = &j;
  FrameLoop loop(scene);
  GameObject* o = scene.createObject("O");
  auto* probe = o->addComponent<OrderProbe>();
  probe->journal = &j;
  probe->startRoutine("Tick", probe->Tick());

  // 0.04 s holds two steps of 0.02 s, hence two step and world pairs before the single frame hook.
  loop.runFrameSeconds(0.04);
  EXPECT_EQ(j, (std::vector<std::string>{"input", "start", "step", "world", "step", "world", "frame", "systems",
                                         "routine", "end", "commit"}));
  j.clear();
  scene.destroy(o);
  // No time passes, so no step is due, and the marked object gets no frame hook.
  loop.runFrameSeconds(0.0);
  // Routines still resume in the frame their object is destroyed; the destroy comes after.
  EXPECT_EQ(j, (std::vector<std::string>{"input", "systems", "routine", "destroy", "end", "commit"}));
}

TEST(FrameLoop, FixedStepsAccumulateAndLongFramesAreCapped) {
  Scene scene(test::registry());
  FrameLoop loop(scene);
  auto* r = scene.createObject("O")->addComponent<test::Recorder>();
  // 60 frames of 1/60 s: exactly 50 steps of 0.02 s, and exactly one second.
  loop.runFixedFrames(60);
  EXPECT_EQ(r->steps, 50);
  EXPECT_EQ(scene.clock().frameTime(), kTicksPerSecond);
  // A two-second hiccup runs at most five steps and drops the rest.
  loop.runFrameSeconds(2.0);
  EXPECT_EQ(r->steps, 55);
  // Two seconds are 100 steps of 0.02 s; five run and 95 are dropped.
  EXPECT_EQ(loop.droppedSteps(), 95u);
  // Long fixed runs do not drift.
  loop.runFixedFrames(6000);
  // 1 s, 2 s and 100 s add up to 103: dropped steps still count as frame time.
  EXPECT_EQ(scene.clock().frameTime(), 103 * kTicksPerSecond);
}

using FrameLoopDeathTest = ::testing::Test;

TEST(FrameLoopDeathTest, RefusesSettingsThatWouldNeverStep) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  eng::Scene scene(test::registry());
  EXPECT_DEATH(eng::FrameLoop(scene, eng::FrameLoopSettings{0, 5}), "physics step longer than zero");
  EXPECT_DEATH(eng::FrameLoop(scene, eng::FrameLoopSettings{20'000'000, 0}), "at least one physics step");
}
