#include <gtest/gtest.h>

#include "scenario.h"

using scenario::has;

// The floating joystick catches a press anywhere on the lower half of the screen, hidden
// or not, and follows the thumb from there; the upper half is not its.
TEST(JoystickArea, APressAnywhereLowDownBringsTheStickUnderTheThumbAndWalks) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "joystick switched off" : "joystick shown");
    const auto r = scenario::play(std::string(R"S(frames 1
press Canvas/LoadingScreen/Consent/Accept
run 1.2
)S") + (hidden ? "call @GameController JoyStickOff\n" : "frames 1\n") +
                                      R"S(touch down 100 100
frames 1
get Canvas/JoystickBG
touch move 300 100
frames 30
get Canvas/JoystickBG PlayerController MoveBool
touch up
frames 1
get Canvas/JoystickBG
touch down 100 1500
frames 1
get Canvas/JoystickBG
get Canvas/JoystickBG PlayerController MoveBool
)S",
                                  scenario::freshSave(hidden ? "joystick-area-hidden" : "joystick-area"));
    ASSERT_EQ(r.lines.size(), 18u) << r.errors;
    EXPECT_TRUE(has(r.lines[6], "\"position\":[100.0,100.0,0.0]")) << r.lines[6];
    EXPECT_TRUE(has(r.lines[9], "\"MoveBool\":true"));
    EXPECT_TRUE(has(r.lines[12], "\"position\":[540.0,380.0,0.0]")) << "back to rest: " << r.lines[12];
    EXPECT_TRUE(has(r.lines[15], "\"position\":[540.0,380.0,0.0]")) << "high up is not the joystick's";
    EXPECT_TRUE(has(r.lines[16], "\"MoveBool\":false"));
  }
}
