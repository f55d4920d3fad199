/*
 * Feeds ClipCursor steps of clip time and checks which events come back, in what order, and where
 * the cursor's time ends up. The first test works by comparison: expectMatchesOracle normalises a
 * clip, asks expectedEvents for one list of calls per step, then advances a cursor over the same
 * steps and compares frame by frame. The remaining tests use hand-worked numbers for the places
 * where a comparison says little: exact landings, restarts, zero lengths, bad steps and the
 * per-step bounds.
 */
#include "platform/anim/clip_cursor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "platform/base/random.h"

namespace eng::test {
namespace {

// Turns events into readable text, so two lists compare by what would be called and a failure
// prints as "Hit 1" instead of as pointers.
std::vector<std::string> names(const std::vector<const AnimationEvent*>& events) {
  std::vector<std::string> out;
  for (auto* e : events) out.push_back(describeCall(e->method, e->argument));
  return out;
}

// Steps the cursor through `steps` and checks every frame's events against the oracle.
void expectMatchesOracle(AnimationClip c, const std::vector<double>& steps) {
  // normalizeController takes a whole controller, so the clip is wrapped in a single state. Oracle
  // and cursor must both read the normalised clip, because the oracle orders events within a pass
  // by their index.
  AnimatorController holder;
  holder.states.push_back(state("s", {}, std::move(c)));
  normalizeController(holder);
  const AnimationClip& sorted = holder.states[0].clip;
  // Cursor and oracle add up time differently. An event within 1e-7 s of a frame's end could land
  // in either of two frames through rounding alone, so such data is rejected before the
  // comparison.
  ASSERT_TRUE(framesMissEvents(sorted, steps)) << "test data puts an event on a frame boundary";

  const auto expected = expectedEvents(sorted, steps);
  ClipCursor cursor;
  std::vector<const AnimationEvent*> passed;
  for (size_t f = 0; f < steps.size(); ++f) {
    // The cursor appends to the list, so it has to be emptied to hold one frame's events.
    passed.clear();
    cursor.advance(sorted, steps[f], passed);
    // A fatal check in a helper leaves just the helper: the first wrong frame ends this case, and
    // the caller goes on with its next one.
    ASSERT_EQ(names(passed), expected[f]) << "frame " << f << " of " << sorted.name;
  }
}

struct OracleCase {
  const char* name;
  AnimationClip clip;
  double speed;
  std::vector<double> frames;  // seconds of game time
};

// Frame times drawn from a fixed seed: short frames with the odd long hitch.
std::vector<double> jitteryFrames(uint64_t seed, int count) {
  Random r(seed);
  std::vector<double> out;
  // About 15 % of the frames are hitches of 0.3 to 1.9 s. At speed 1.75 the longest is about 3.3 s
  // of clip, some eight passes of the 0.4 s swing in one step.
  for (int i = 0; i < count; ++i) out.push_back(r.unit() < 0.15f ? r.range(0.3f, 1.9f) : r.range(0.005f, 0.04f));
  return out;
}

TEST(ClipCursor, EveryEventOncePerPassInOrderAgainstTheOracle) {
  const std::vector<AnimationEvent> swing = {event(0.0f, "Note", std::string("start")), event(0.1f, "Hit", 1),
                                             event(0.1f, "Hit", 2),  // same time: data order
                                             event(0.3f, "Ping"), event(0.4f, "Weigh", 0.5f)};
  const std::vector<OracleCase> cases = {
      {"looping swing at 1.75 with hitches", clip("swing", 0.4f, true, swing), 1.75, jitteryFrames(7, 200)},
      {"looping swing, one frame covers several passes", clip("swing", 0.4f, true, swing), 1.75, {0.01, 1.37, 0.02, 2.9, 0.013}},
      {"events listed out of order", clip("shuffled", 0.4f, true, {event(0.3f, "Ping"), event(0.05f, "Hit", 7), event(0.0f, "Note", std::string("a"))}),
       1.75, jitteryFrames(11, 120)},
      {"one-shot skipped over in one frame", clip("hit", 1.0f, false, {event(0.0f, "Note", std::string("s")), event(0.3f, "Hit", 3), event(0.6f, "Ping"), event(1.0f, "Note", std::string("EndAnim"))}),
       1.75, {0.9, 0.5, 0.5}},
      {"one-shot in small frames", clip("hit", 1.0f, false, {event(0.0f, "Note", std::string("s")), event(0.3f, "Hit", 3), event(1.0f, "Ping")}),
       1.0, jitteryFrames(3, 90)},
      {"short loop, many passes per frame", clip("buzz", 0.05f, true, {event(0.0f, "Ping"), event(0.02f, "Hit", 1), event(0.05f, "Hit", 2)}),
       1.75, {0.33, 0.017, 0.41}},
  };
  for (const OracleCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> steps;
    // The cursor takes clip seconds, so speed is applied here. A frame of 0.9 s at 1.75 becomes
    // 1.575 s and jumps over the whole one-shot of 1 s.
    for (double f : c.frames) steps.push_back(f * c.speed);
    expectMatchesOracle(c.clip, steps);
  }
}

TEST(ClipCursor, LandingExactlyOnTheEndOfALoopFiresEachEventOnce) {
  // 0.25 s steps are exact in binary, so the cursor lands on the clip's end exactly.
  const AnimationClip c = clip("loop", 0.5f, true, {event(0.0f, "Note", std::string("start")), event(0.5f, "Note", std::string("end"))});
  // 2 s is four whole passes, then a little into the fifth: every pass gives one start
  // and one end, alternating, with no start lost or doubled at a wrap.
  std::vector<const AnimationEvent*> all;
  ClipCursor cursor;
  for (int i = 0; i < 8; ++i) cursor.advance(c, 0.25, all);
  cursor.advance(c, 0.01, all);
  // Four pairs of start and end, plus the fifth start. The list is kept across the steps, so the
  // total is the same whether that last start comes with the eighth step or with the short one.
  ASSERT_EQ(all.size(), 9u);
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(*all[i]->argument.as<std::string>(), i % 2 == 0 ? "start" : "end") << i;
  EXPECT_NEAR(cursor.time, 0.01, 1e-12);
}

TEST(ClipCursor, RestartFiresTheStartEventAgainAndOneShotsStopAtTheirEnd) {
  const AnimationClip c = clip("hit", 0.5f, false, {event(0.0f, "Ping"), event(0.5f, "Hit", 1)});
  ClipCursor cursor;
  std::vector<const AnimationEvent*> passed;
  EXPECT_FALSE(cursor.advance(c, 0.2, passed));
  // The result turns true once a one-shot has reached its end, and stays true on later steps. The
  // overshoot is dropped: 5.2 s asked for leaves the time at 0.5.
  EXPECT_TRUE(cursor.advance(c, 5.0, passed));
  EXPECT_EQ(cursor.time, 0.5);
  EXPECT_TRUE(cursor.advance(c, 1.0, passed));  // nothing more
  EXPECT_EQ(names(passed), (std::vector<std::string>{"Ping", "Hit 1"}));

  passed.clear();
  // Restarting puts the cursor back before the event at 0, which is why a step of zero length can
  // deliver it.
  cursor.restart();
  cursor.advance(c, 0.0, passed);  // a standing start still delivers the event at 0
  EXPECT_EQ(names(passed), (std::vector<std::string>{"Ping"}));
}

TEST(ClipCursor, DegenerateSteps) {
  std::vector<const AnimationEvent*> passed;
  {
    SCOPED_TRACE("a clip of length 0 is a still pose whose events fire once");
    const AnimationClip still = clip("pose", 0.0f, false, {event(0.0f, "Ping")});
    ClipCursor cursor;
    EXPECT_TRUE(cursor.advance(still, 0.1, passed));
    // The second step still reports the end but must not fire Ping again, hence one event after
    // two steps.
    EXPECT_TRUE(cursor.advance(still, 0.1, passed));
    EXPECT_EQ(passed.size(), 1u);
  }
  {
    SCOPED_TRACE("negative, NaN and infinite steps do not move it");
    const AnimationClip c = clip("c", 1.0f, true, {event(0.5f, "Ping")});
    ClipCursor cursor;
    passed.clear();
    // This step stops short of the event at 0.5, so the list is still empty and anything in it
    // later came from a bad step.
    cursor.advance(c, 0.25, passed);
    for (double bad : {-1.0, std::nan(""), double(INFINITY)}) cursor.advance(c, bad, passed);
    // Had the NaN been added even once, the time would be NaN from then on, since no later sum
    // brings it back.
    EXPECT_EQ(cursor.time, 0.25);
    EXPECT_TRUE(passed.empty());
  }
  {
    SCOPED_TRACE("a step over thousands of passes ends, keeps the phase, and caps the passes fired");
    const AnimationClip tiny = clip("tiny", 0.01f, true, {event(0.0f, "Ping")});
    ClipCursor cursor;
    passed.clear();
    cursor.advance(tiny, 10.0055, passed);
    EXPECT_EQ(passed.size(), size_t(ClipCursor::kMaxPassesPerStep) + 1);  // capped passes, then the last partial one
    // The remainder is taken by the float length widened to double. Using 0.01 itself would be off
    // by about 2e-7 after a thousand passes, far outside the tolerance.
    EXPECT_NEAR(cursor.time, std::fmod(10.0055, double(0.01f)), 1e-9);
    // Skipping whole passes does not count as cutting events; the flag belongs to the event bound
    // tested below.
    EXPECT_FALSE(cursor.eventsCut);
  }
  {
    SCOPED_TRACE("a step passing more events than the bound keeps the first ones and the phase");
    std::vector<AnimationEvent> crowd;
    // A hundred events, 0.1 ms apart, each carrying its index so that the order can be read back
    // from the arguments.
    for (int i = 0; i < 100; ++i) crowd.push_back(event(0.01f * float(i) / 100.0f, "Hit", i));
    const AnimationClip busy = clip("busy", 0.01f, true, crowd);
    ClipCursor cursor;
    passed.clear();
    cursor.advance(busy, 0.1055, passed);  // ten passes and a half: 1,055 events
    ASSERT_EQ(passed.size(), ClipCursor::kMaxEventsPerStep);
    EXPECT_TRUE(cursor.eventsCut);
    // Entry 100 is the first event of the second pass and so carries 0 again. A gap or a dropped
    // early event would shift every later value.
    for (size_t i = 0; i < passed.size(); ++i) ASSERT_EQ(*passed[i]->argument.as<int32_t>(), int32_t(i % 100)) << i;
    EXPECT_NEAR(cursor.time, std::fmod(0.1055, double(0.01f)), 1e-9);
    passed.clear();
    cursor.advance(busy, 0.001, passed);  // a short step fits again
    EXPECT_FALSE(cursor.eventsCut);
    // The phase goes from about 0.0055 to 0.0065 s, which passes events 56 to 65.
    EXPECT_EQ(passed.size(), 10u);
  }
}

}  // namespace
}  // namespace eng::test
