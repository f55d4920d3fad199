/*
 * Checks how SDL mouse and touch events become pointer calls with small ids and places in
 * framebuffer pixels. The helpers build bare SDL events, handle() turns them into calls on a sink,
 * and Recorder keeps the calls so that their order, ids and places can be compared. handle()
 * remembers which pointers are down, so what an event yields depends on those before it.
 */
#include "app/desktop/pointer_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using app::PointerInput;
using eng::Vec2;

namespace {

struct Recorder : app::PointerSink {
  struct Call {
    char kind;
    int id;
    Vec2 p;
  };
  std::vector<Call> calls;
  void pointerDown(int id, Vec2 p) override { calls.push_back({'d', id, p}); }
  void pointerMove(int id, Vec2 p) override { calls.push_back({'m', id, p}); }
  void pointerUp(int id, Vec2 p) override { calls.push_back({'u', id, p}); }
  // One letter a call, so a whole sequence compares as one string: "dmu" is a press, a drag and a
  // release.
  std::string kinds() const {
    std::string s;
    for (auto& c : calls) s += c.kind;
    return s;
  }
};

// Mouse places are in window points; the fixture's window doubles them, so 100, 200 arrives as
// 200, 400.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Touch places are fractions of the window: 0.25, 0.5 becomes 270, 960 in 1080 × 1920 pixels. The
// default touch id only has to differ from SDL_MOUSE_TOUCHID.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class PointerInputTest : public ::testing::Test {
 protected:
  // A high-DPI window: 540 × 960 points over 1080 × 1920 pixels.
  PointerInputTest() { input.setWindowSize(Vec2(540, 960), Vec2(1080, 1920)); }
  PointerInput input;
  Recorder sink;
};

}  // namespace

TEST_F(PointerInputTest, MouseIsPointerZeroInFramebufferPixels) {
  input.handle(mouseMotion(10, 10), sink);  // hovering: nothing
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), sink);
  input.handle(mouseMotion(110, 220), sink);
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 120, 240), sink);
  input.handle(mouseMotion(130, 250), sink);
  // The moves before the press and after the release are absent: the mouse counts as a pointer
  // only while its button is held.
  ASSERT_EQ(sink.kinds(), "dmu");
  EXPECT_EQ(sink.calls[0].id, 0);
  EXPECT_EQ(sink.calls[0].p, Vec2(200, 400));
  EXPECT_EQ(sink.calls[1].p, Vec2(220, 440));
  EXPECT_EQ(sink.calls[2].p, Vec2(240, 480));
}

TEST_F(PointerInputTest, OtherButtonsAndSyntheticCopiesAreDropped) {
  const SDL_Event dropped[] = {
      mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT),
      mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID),  // the mouse copy of a touch
      mouseMotion(6, 6, SDL_TOUCH_MOUSEID),
      finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),  // the touch copy of a click
      finger(SDL_FINGERUP, 3, 0.5f, 0.5f),                       // a finger never seen going down
  };
  // A dropped pointer event still returns true, as handled; false is for events of another kind,
  // such as the key below.
  for (const SDL_Event& e : dropped) EXPECT_TRUE(input.handle(e, sink));
  EXPECT_TRUE(sink.calls.empty());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(input.handle(key, sink));
}

TEST_F(PointerInputTest, FingersGetSmallIdsThatAreReused) {
  input.handle(finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f), sink);
  input.handle(finger(SDL_FINGERDOWN, 502, 0.75f, 0.5f), sink);
  input.handle(finger(SDL_FINGERMOTION, 502, 0.8f, 0.5f), sink);
  // Frees id 1 while finger 502 keeps id 2: ids do not shift when an earlier finger lifts.
  input.handle(finger(SDL_FINGERUP, 501, 0.25f, 0.5f), sink);
  input.handle(finger(SDL_FINGERDOWN, 503, 1.5f, -0.5f), sink);  // off the window: clamped
  ASSERT_EQ(sink.kinds(), "ddmud");
  // Fingers start at 1 because 0 is the mouse.
  EXPECT_EQ(sink.calls[0].id, 1);
  EXPECT_EQ(sink.calls[0].p, Vec2(270, 960));
  EXPECT_EQ(sink.calls[1].id, 2);
  EXPECT_EQ(sink.calls[2].id, 2);
  EXPECT_EQ(sink.calls[3].id, 1);
  EXPECT_EQ(sink.calls[4].id, 1);  // the freed id comes back
  // x 1.5 is held to 1, giving 1080, and y -0.5 to 0.
  EXPECT_EQ(sink.calls[4].p, Vec2(1080, 0));
  // Fingers 502 and 503 are still down.
  EXPECT_EQ(input.pointersDown(), 2u);
}

TEST_F(PointerInputTest, ReleaseAllLiftsEveryPointerWhereItWas) {
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), sink);
  input.handle(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), sink);
  input.handle(finger(SDL_FINGERMOTION, 9, 0.6f, 0.5f), sink);
  sink.calls.clear();
  input.releaseAll(sink);
  ASSERT_EQ(sink.kinds(), "uu");
  EXPECT_EQ(sink.calls[0].id, 0);
  EXPECT_EQ(sink.calls[1].id, 1);
  // 0.6 × 1080 = 648: the release comes at the last place moved to, not at the press, which was at
  // 540.
  EXPECT_EQ(sink.calls[1].p, Vec2(648, 960));
  // The lifted finger's later events are strays now.
  input.handle(finger(SDL_FINGERUP, 9, 0.6f, 0.5f), sink);
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10), sink);
  EXPECT_EQ(sink.kinds(), "uu");
}
