/*
 * Coroutine routines are started on a behaviour and then driven by a frame loop, and the tests
 * compare the text or clock readings they leave behind. The name passed to startRoutine is what
 * later stop and query calls match, whatever function made the routine. Each wait type hands
 * control back to the scene until its time, frame, physics step or condition arrives. Stopping,
 * deactivating and destroying must all leave nothing behind that could still resume.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/frame_loop.h"
#include "tests/platform/scene/test_types.h"

using namespace eng;

namespace {

class Timed : public Behaviour {
 public:
  std::vector<std::string> log;
  std::vector<Ticks> beats;
  bool flag = false;

  // The tag is taken by value so that the coroutine frame owns a copy; a reference would dangle
  // once the caller's temporary is gone and the routine resumes.
  Routine Steps(std::string tag) {
    log.push_back(tag + ":begin");
    co_await WaitSeconds(1.0);
    log.push_back(tag + ":after1s");
    co_await NextFrame{};
    log.push_back(tag + ":nextframe");
  }
  // Has no end of its own and runs until stopped. Each interval is 0.95 of the last, until a
  // further cut would reach 0.1 s or less, and from then on it stays the same.
  Routine Quickening() {
    float t = 0.25f;
    for (;;) {
      beats.push_back(scene().clock().now());
      co_await WaitSeconds(t);
      const float u = t * 0.95f;
      if (u > 0.1f) t = u;
    }
  }
  Routine SelfStopping() {
    log.push_back("self:before");
    // This stops the routine that is running right now, so its frame must survive until the next
    // wait. The name has to match the one given to startRoutine.
    stopRoutines("SelfStopping");
    log.push_back("self:continues-to-next-wait");
    co_await NextFrame{};
    log.push_back("self:never");
  }
  Routine Waiter() {
    co_await WaitUntil([this] { return flag; });
    log.push_back("cond:met");
  }
  Routine Stepper() {
    for (int i = 0; i < 3; ++i) {
      co_await NextPhysicsStep{};
      log.push_back("step");
    }
  }
};

// Members are built in order: the loop needs the scene, and the behaviour needs its object.
struct Fixture {
  Scene scene{test::registry()};
  FrameLoop loop{scene};
  GameObject* object = scene.createObject("O");
  Timed* timed = object->addComponent<Timed>();
};

}  // namespace

TEST(Routines, StartRunsAtOnceToFirstWaitThenResumesOnTime) {
  Fixture f;
  f.timed->startRoutine("Steps", f.timed->Steps("a"));
  EXPECT_EQ(f.timed->log, (std::vector<std::string>{"a:begin"}));
  // Fixed frames are a sixtieth of a second: after 59 of them 0.983 s have passed and the wait of
  // 1 s still holds, and the 60th ends it.
  f.loop.runFixedFrames(59);
  EXPECT_EQ(f.timed->log.size(), 1u);
  f.loop.runFixedFrames(1);
  EXPECT_EQ(f.timed->log.back(), "a:after1s");
  f.loop.runFixedFrames(1);
  EXPECT_EQ(f.timed->log.back(), "a:nextframe");
  EXPECT_FALSE(f.timed->routineRunning("Steps"));
}

TEST(Routines, SeveralOfOneNameStopTogether) {
  Fixture f;
  f.timed->startRoutine("Steps", f.timed->Steps("a"));
  f.timed->startRoutine("Steps", f.timed->Steps("b"));
  // Runs the same coroutine function under another name, so neither the count of 2 nor the stop
  // for "Steps" includes it.
  f.timed->startRoutine("Other", f.timed->Steps("c"));
  EXPECT_EQ(f.scene.routines().running(f.timed, "Steps"), 2u);
  f.timed->stopRoutines("Steps");
  f.loop.runForSeconds(2.0);
  EXPECT_EQ(f.timed->log, (std::vector<std::string>{"a:begin", "b:begin", "c:begin", "c:after1s", "c:nextframe"}));
}

TEST(Routines, QuickeningSeriesIsExactIn32BitFloats) {
  Fixture f;
  f.timed->startRoutine("VibrIE", f.timed->Quickening());
  f.loop.runForSeconds(10.0);
  auto& beats = f.timed->beats;
  // The first 18 intervals add up to about 3.0 s and the remaining 7 s hold some 66 more of 0.1045
  // s, so the steady part is well covered.
  ASSERT_GT(beats.size(), 40u);
  std::vector<Ticks> intervals;
  for (size_t i = 1; i < beats.size(); ++i) intervals.push_back(beats[i] - beats[i - 1]);
  // Each interval is the float the routine asked for, to the nanosecond.
  float t = 0.25f;
  // Repeats the routine's arithmetic in float, since doubles would drift from it. The second
  // interval, 0.2375 s, is 14.25 frames at 60 per second, so a resumed routine must read its own
  // due time from the clock, not the time of the frame.
  for (size_t i = 0; i < intervals.size(); ++i) {
    EXPECT_EQ(intervals[i], secondsToTicks(double(t))) << "interval " << i;
    const float u = t * 0.95f;
    if (u > 0.1f) t = u;
  }
  std::set<Ticks> distinct(intervals.begin(), intervals.end());
  // 0.25 times 0.95 to the power 17 is about 0.1045 and still above 0.1, but one more cut gives
  // 0.0993 and is refused. That leaves 18 values, at indices 0 to 17.
  EXPECT_EQ(distinct.size(), 18u);
  EXPECT_EQ(intervals.back(), intervals[17]);
  EXPECT_NEAR(ticksToSeconds(intervals[17]), 0.1045, 0.0001);
}

TEST(Routines, SelfStopIsSafeAndEndsAtTheNextWait) {
  Fixture f;
  f.timed->startRoutine("SelfStopping", f.timed->SelfStopping());
  // Three frames would be more than enough to resume from NextFrame if the stop had not taken
  // hold.
  f.loop.runFixedFrames(3);
  EXPECT_EQ(f.timed->log, (std::vector<std::string>{"self:before", "self:continues-to-next-wait"}));
  EXPECT_EQ(f.scene.routines().size(), 0u);
}

TEST(Routines, ConditionAndPhysicsStepWaits) {
  Fixture f;
  f.timed->startRoutine("Waiter", f.timed->Waiter());
  f.timed->startRoutine("Stepper", f.timed->Stepper());
  f.loop.runFrameSeconds(0.04);  // two steps in one frame
  f.timed->flag = true;
  // Adds the third physics step and lets the condition pass. "step" comes before "cond:met"
  // although Waiter was started first, so physics waits resume ahead of condition waits within a
  // frame.
  f.loop.runFrameSeconds(0.02);
  EXPECT_EQ(f.timed->log, (std::vector<std::string>{"step", "step", "step", "cond:met"}));
}

TEST(Routines, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
  Fixture f;
  f.timed->startRoutine("Steps", f.timed->Steps("a"));
  f.object->setActive(false);
  // Deactivating clears the routines at once, with no frame in between, and activating again does
  // not bring them back.
  EXPECT_EQ(f.scene.routines().size(), 0u);
  f.object->setActive(true);
  // Refused while inactive, fine again once active.
  f.object->setActive(false);
  // The call to Steps still creates a coroutine, but its body only begins when startRoutine
  // accepts it, which is why "b:begin" is missing from the log.
  f.timed->startRoutine("Steps", f.timed->Steps("b"));
  EXPECT_EQ(f.scene.routines().size(), 0u);
  f.object->setActive(true);
  f.timed->startRoutine("Steps", f.timed->Steps("c"));
  EXPECT_EQ(f.timed->log, (std::vector<std::string>{"a:begin", "c:begin"}));
  f.scene.destroy(f.object);
  f.loop.runFixedFrames(1);
  EXPECT_EQ(f.scene.routines().size(), 0u);
  f.loop.runForSeconds(2.0);  // nothing resumes into the freed behaviour (ASan would tell)
}

TEST(Routines, StoppingOneOwnerAfterOthersEndedStopsOnlyItsOwn) {
  // Routines end and are cleared away between stops, so each owner's own list must follow
  // its entries as they move up.
  Fixture f;
  std::vector<Timed*> owners;
  for (int i = 0; i < 4; ++i) owners.push_back(f.scene.createObject("T" + std::to_string(i))->addComponent<Timed>());
  for (size_t i = 0; i < owners.size(); ++i) {
    // Short and long routines alternate in start order, so when the short ones are cleared away
    // the long ones change position. An owner with an outdated position would stop a routine
    // belonging to someone else.
    owners[i]->startRoutine("Short", owners[i]->Steps("short" + std::to_string(i)));
    owners[i]->startRoutine("Long", owners[i]->Quickening());
  }
  f.loop.runForSeconds(1.5);  // every "Short" has ended and gone
  for (Timed* t : owners) EXPECT_FALSE(t->routineRunning("Short"));
  owners[1]->stopRoutines("Long");
  owners[2]->stopAllRoutines();
  std::vector<size_t> beatsBefore;
  for (Timed* t : owners) beatsBefore.push_back(t->beats.size());
  // The longest interval is 0.25 s, so one second gives each routine still running at least one
  // new beat.
  f.loop.runForSeconds(1.0);
  const std::vector<bool> running = {true, false, false, true};
  for (size_t i = 0; i < owners.size(); ++i) {
    EXPECT_EQ(owners[i]->routineRunning("Long"), running[i]) << i;
    EXPECT_EQ(owners[i]->beats.size() > beatsBefore[i], running[i]) << i;
  }
  EXPECT_EQ(f.scene.routines().size(), 2u);
}
