#include <gtest/gtest.h>

#include "scenario.h"

using scenario::has;

TEST(FirstLaunch, ConsentGateLoadingAndWithdrawal) {
  const auto save = scenario::freshSave("first-launch");
  const auto r = scenario::play(R"S(frames 1
store
state
run 3
state
press Canvas/LoadingScreen/Consent/Accept
run 0.9
state
run 0.2
state
press Canvas/SettingsButton
press Canvas/SettingsMenu/Window/WithdrawConsent
press Canvas/LoadingScreen/Consent/Accept
run 1.1
get Canvas/LoadingScreen
store
)S",
                                save);
  ASSERT_EQ(r.lines.size(), 17u) << r.errors;  // one answer a command, and the end of input answers as quit
  // The four wallets are written as 0, and so is what each of the four producers holds
  // (a producer saves its content whenever its label is refreshed); no setting is.
  EXPECT_EQ(r.lines[1],
            R"({"keys":{"BitcoinInt":{"type":"int","value":0},"EfirInt":{"type":"int","value":0},)"
            R"("MoneyInt":{"type":"int","value":0},"OreInt":{"type":"int","value":0},)"
            R"("Passive_Value_0":{"type":"float","value":0.0},"Passive_Value_1":{"type":"float","value":0.0},)"
            R"("Passive_Value_2":{"type":"float","value":0.0},"Passive_Value_3":{"type":"float","value":0.0}}})");
  EXPECT_TRUE(has(r.lines[4], "\"Loading\":false")) << "the consent screen waits";
  EXPECT_TRUE(has(r.lines[5], "\"clicked\":true"));
  EXPECT_TRUE(has(r.lines[7], "\"Loading\":false")) << "not before a second";
  EXPECT_TRUE(has(r.lines[9], "\"Loading\":true"));
  EXPECT_TRUE(has(r.lines[14], "\"activeSelf\":false")) << "the consent screen closed again";
  EXPECT_TRUE(has(r.lines[15], "\"ConsentAccept\":{\"type\":\"int\",\"value\":0}")) << r.lines[15];

  // So the next launch asks again.
  const auto again = scenario::play("frames 1\nrun 2\nstate\n", save);
  ASSERT_EQ(again.lines.size(), 4u);
  EXPECT_TRUE(has(again.lines[2], "\"Loading\":false"));
}

TEST(FirstLaunch, ALaterLaunchLoadsByItselfAndASavedHiddenJoystickStillSteers) {
  const auto save = scenario::freshSave("later-launch");
  ASSERT_EQ(scenario::play("frames 1\ncall @GameController AgreementOn\ncall @GameController JoyStickOff\nrun 1\n", save)
                .exitCode,
            0);
  const auto r = scenario::play(R"S(frames 1
get Canvas/JoystickBG UiImage color
run 0.9
state
run 0.2
state
stick 1 0
run 1
stick release
state
)S",
                                save);
  ASSERT_EQ(r.lines.size(), 11u) << r.errors;
  EXPECT_EQ(r.lines[1], R"({"color":[0.0,0.0,0.0,0.0]})") << "hidden before the first frame of play";
  EXPECT_TRUE(has(r.lines[3], "\"Loading\":false"));
  EXPECT_TRUE(has(r.lines[5], "\"Loading\":true"));
  // One second of the stick to the right moves the worker along +X.
  EXPECT_TRUE(has(r.lines[9], "\"position\":[")) << r.lines[9];
  EXPECT_FALSE(has(r.lines[9], "\"position\":[0.0,")) << r.lines[9];
}
