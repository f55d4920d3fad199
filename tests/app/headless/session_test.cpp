// Scripted sessions through the protocol on the fixture scene, in-process.
#include <gtest/gtest.h>

#include "platform/services/log.h"
#include "platform/store/sqlite_store.h"
#include "tests/app/headless/headless_test_support.h"

namespace headless::test {
namespace {

using nlohmann::json;

class SessionTest : public ::testing::Test {
 protected:
  // Every answer of the run on the fixture, parsed; one per command, and one for the end
  // of the input, which is a quit.
  std::vector<json> play(const std::string& script, size_t commands) {
    HeadlessOptions options;
    options.scene = fixture("session.json");
    options.save = (dir / "save.db").string();
    SessionOutput out = runSession(options, script);
    EXPECT_EQ(out.exitCode, 0) << out.errors;
    EXPECT_EQ(out.lines.size(), commands + 1) << out.errors;
    std::vector<json> answers;
    for (const auto& line : out.lines) answers.push_back(parsed(line));
    return answers;
  }
  int32_t savedInt(std::string_view key) {
    eng::Log log;
    auto store = eng::SqliteStore::open(dir / "save.db", log);
    EXPECT_TRUE(store) << store.error();
    return store ? (*store)->getInt(key, -1) : -1;
  }

  ScratchDir dir;
};

float groundDistance(const json& position, float x, float z) {
  const float dx = position[0].get<float>() - x, dz = position[2].get<float>() - z;
  return std::sqrt(dx * dx + dz * dz);
}

TEST_F(SessionTest, ReadsTheGameAndPressesButtons) {
  auto a = play(R"(
# comments and blank lines get no answer

state
find Tree
find Slot
press Canvas/Consent/Accept
press Canvas/Hidden
press Canvas/Covered
press Canvas/Disabled
press Canvas/Announce
run 1.1
state
call @GameController MoneyPlus 5
state
store
get @GameController GameController MoneyInt
get "Canvas/Row#2"
get Gadgets Receiver
quit
state
)",
                16);
  EXPECT_EQ(a[0], json::parse(R"({"t":0.0,"Loading":false,"wallets":{"Money":0,"Bitcoin":0,"Ore":0,"Efir":0},
                                  "player":{"position":[0.0,1.5,0.0]}})"));
  EXPECT_EQ(a[1], json::parse(R"({"paths":["Trees#0","Trees#1"]})")) << "the inactive sapling is not found";
  EXPECT_EQ(a[2], json::parse(R"({"paths":["Canvas/Row#0","Canvas/Row#1","Canvas/Row#2","Canvas/Row/Only"]})"));
  EXPECT_EQ(a[3]["clicked"], true);
  EXPECT_EQ(a[4]["clicked"], false) << "hidden";
  EXPECT_EQ(a[5]["clicked"], false) << "covered";
  EXPECT_EQ(a[6]["clicked"], false) << "not interactable";
  EXPECT_EQ(a[7]["clicked"], true);
  EXPECT_EQ(a[8], json::parse(R"({"t":1.1})"));
  // The consent button started the game's loading, which ends a second later.
  EXPECT_EQ(a[9]["Loading"], true);
  EXPECT_EQ(a[10], json::parse(R"({"ok":true})"));
  EXPECT_EQ(a[11]["wallets"]["Money"], 5);
  EXPECT_EQ(a[12]["keys"]["MoneyInt"], json::parse(R"({"type":"int","value":5})"));
  EXPECT_EQ(a[12]["keys"]["ConsentAccept"], json::parse(R"({"type":"int","value":1})"));
  EXPECT_EQ(a[13], json::parse(R"({"MoneyInt":5})"));
  EXPECT_EQ(a[14]["path"], "Canvas/Row#2");
  EXPECT_EQ(a[14]["name"], "a/b#c");
  EXPECT_EQ(a[14]["activeInHierarchy"], true);
  EXPECT_EQ(a[15], json::parse(R"({"type":"Receiver","enabled":true,"fields":{"Last":""}})"));
  EXPECT_EQ(a[16], json::parse(R"({"ok":true})"));
  // Nothing after quit ran (not even the end of the input); the quit committed the store.
  EXPECT_EQ(savedInt("MoneyInt"), 5);
}

TEST_F(SessionTest, WalksToObjectsWithTheJoystick) {
  auto a = play(R"(
walk-to Trees#0 30 2
state
walk-to Trees#1 30 0.5
walk-to Stone 30 1
state
walk-to Stone 0.25
walk-to Trees#1 0
frames 1
get Canvas/Joystick PlayerController InputVector
)",
                9);
  // Reached the first tree's radius.
  EXPECT_EQ(a[0]["arrived"], true);
  EXPECT_LE(a[0]["distance"].get<float>(), 2.0f);
  EXPECT_LE(groundDistance(a[1]["player"]["position"], 8, 0), 2.0f);
  EXPECT_GT(a[0]["t"].get<double>(), 0.3) << "it walked there";
  // Radius 0.5 is inside the second tree's trunk: the worker stops against it, and that counts.
  EXPECT_EQ(a[2]["arrived"], true);
  EXPECT_GT(a[2]["distance"].get<float>(), 0.5f);
  EXPECT_LT(a[2]["distance"].get<float>(), 1.2f);
  // The wall stands between the worker and the stone: stuck against the wall is not there.
  EXPECT_EQ(a[3]["arrived"], false);
  const json& stuck = a[4]["player"]["position"];
  EXPECT_NEAR(stuck[2].get<float>(), -4.5f + 0.42f, 0.05f) << "against the wall's near face";
  // Out of time: a quarter of a second later, not there.
  EXPECT_EQ(a[5]["arrived"], false);
  EXPECT_NEAR(a[5]["t"].get<double>() - a[3]["t"].get<double>(), 0.25, 1e-9);
  // No time at all: the answer comes at once.
  EXPECT_EQ(a[6]["arrived"], false);
  EXPECT_EQ(a[6]["t"], a[5]["t"]);
  // The stick was let go after each walk (the release reaches the game at the next frame).
  EXPECT_EQ(a[8], json::parse(R"({"InputVector":[0.0,0.0]})"));
}

// The stick's x is world +X, its y world +Z; the screen's origin is its bottom left.
TEST_F(SessionTest, StickAndTouchSteerLikeAThumb) {
  auto a = play(R"(
stick 1 0
frames 30
get Canvas/Joystick PlayerController InputVector
state
stick release
frames 1
get Canvas/Joystick PlayerController InputVector
state
frames 30
state
stick 0 0.5
frames 30
get Canvas/Joystick PlayerController InputVector
stick release
frames 1
state
touch down 540 400
touch move 540 200
frames 30
get Canvas/Joystick PlayerController InputVector
touch up
frames 1
state
)",
                23);
  EXPECT_EQ(a[2], json::parse(R"({"InputVector":[1.0,0.0]})"));
  EXPECT_GT(a[3]["player"]["position"][0].get<float>(), 2.0f) << "walked toward +X";
  EXPECT_EQ(a[6], json::parse(R"({"InputVector":[0.0,0.0]})"));
  EXPECT_EQ(a[7]["player"], a[9]["player"]) << "standing still once released";
  EXPECT_EQ(a[12], json::parse(R"({"InputVector":[0.0,0.5]})")) << "half tilt";
  EXPECT_GT(a[15]["player"]["position"][2].get<float>(), a[9]["player"]["position"][2].get<float>() + 1.0f)
      << "walked toward +Z";
  // A finger dragged down from the joystick's centre (y up: 540, 400 is its centre).
  EXPECT_EQ(a[19], json::parse(R"({"InputVector":[0.0,-1.0]})"));
  EXPECT_LT(a[22]["player"]["position"][2].get<float>(), a[15]["player"]["position"][2].get<float>() - 1.0f);
  for (size_t i : {0, 4, 10, 13, 16, 17, 20}) EXPECT_EQ(a[i], json::parse(R"({"ok":true})")) << i;
}

TEST_F(SessionTest, CallsPassEveryKindOfArgument) {
  auto a = play(R"(
call Gadgets Nothing
get Gadgets Receiver Last
call Gadgets Int -12
get Gadgets Receiver Last
call Gadgets Float 2.5
get Gadgets Receiver Last
call Gadgets Text "two words"
get Gadgets Receiver Last
call Gadgets Flag true
get Gadgets Receiver Last
call Gadgets Object Canvas/Panel
call Gadgets Object "Canvas/Row#3"
get Gadgets Receiver Last
)",
                13);
  EXPECT_EQ(a[1]["Last"], "none");
  EXPECT_EQ(a[3]["Last"], "int -12");
  EXPECT_EQ(a[5]["Last"], "float 2.500000");
  EXPECT_EQ(a[7]["Last"], "text two words");
  EXPECT_EQ(a[9]["Last"], "bool true");
  EXPECT_TRUE(a[10].contains("error")) << "Canvas has no Panel";
  EXPECT_EQ(a[12]["Last"], "object Only");
}

TEST_F(SessionTest, EventsComeInOrderOnceEach) {
  auto a = play(R"(
press Canvas/Consent/Accept
run 1
call @GameController LowVibr
frames 1
call @GameController LowVibr
call Gadgets Say "the shop is open"
call Gadgets Track "site_opened 3"
call Gadgets Warn "low on money"
call Gadgets Buzz
call Gadgets Debug
events
events
)",
                12);
  std::vector<json> kinds;
  for (const json& e : a[10]["events"])
    if (e["kind"] != "log" || e["level"] != "info") kinds.push_back(e);
  const json expected = json::parse(R"([
    {"t":1.0,"kind":"haptic","type":"Selection"},
    {"t":1.0,"kind":"music","name":"music"},
    {"t":1.016666667,"kind":"haptic","type":"Selection"},
    {"t":1.016666667,"kind":"message","text":"the shop is open"},
    {"t":1.016666667,"kind":"analytics","event":"site_opened 3"},
    {"t":1.016666667,"kind":"log","level":"warning","message":"low on money"},
    {"t":1.016666667,"kind":"haptic","type":"Success"}])");
  EXPECT_EQ(json(kinds), expected);
  bool rolled = false;
  for (const json& e : a[10]["events"]) rolled = rolled || e.value("message", "").starts_with("rolled ");
  EXPECT_TRUE(rolled) << "info lines are events too";
  EXPECT_EQ(a[11], json::parse(R"({"events":[]})"));
}

TEST_F(SessionTest, APressThatMissesBeforeTheFirstFrameSaysWhy) {
  auto a = play("press Canvas/Hidden\nframes 1\npress Canvas/Hidden\n", 3);
  EXPECT_EQ(a[0]["clicked"], false);
  EXPECT_TRUE(a[0].contains("hint")) << a[0];
  EXPECT_EQ(a[2], json::parse(R"({"clicked":false})")) << "once the game has started, a miss is only a miss";
}

// The game's log lines go to standard error (here the error stream), unless --quiet;
// they are events either way.
TEST_F(SessionTest, LogLinesGoToStandardErrorUnlessQuiet) {
  const std::string script = "call Gadgets Warn careful\ncall Gadgets Say hello\ncall Gadgets Debug\nevents\n";
  HeadlessOptions options;
  options.scene = fixture("session.json");
  options.save = (dir / "save.db").string();
  const SessionOutput loud = runSession(options, script);
  EXPECT_NE(loud.errors.find("[warning] careful\n"), std::string::npos) << loud.errors;
  EXPECT_NE(loud.errors.find("[info] message hello\n"), std::string::npos) << loud.errors;
  EXPECT_EQ(loud.errors.find("not an event"), std::string::npos) << "debug lines stay out";

  options.quiet = true;
  options.save = (dir / "quiet.db").string();
  const SessionOutput quiet = runSession(options, script);
  EXPECT_EQ(quiet.errors, "");
  ASSERT_EQ(quiet.lines.size(), 5u);
  for (const char* text : {R"("message":"careful")", R"("kind":"message","text":"hello")"})
    EXPECT_NE(quiet.lines[3].find(text), std::string::npos) << "still an event: " << quiet.lines[3];
}

TEST_F(SessionTest, TheEndOfInputIsAQuitThatCommits) {
  auto a = play("call @GameController MoneyPlus 3\n", 1);
  EXPECT_EQ(a[0], json::parse(R"({"ok":true})"));
  EXPECT_EQ(a[1], json::parse(R"({"ok":true})")) << "answered as a quit";
  EXPECT_EQ(savedInt("MoneyInt"), 3) << "no frame ran, yet the end of input committed";
}

}  // namespace
}  // namespace headless::test
