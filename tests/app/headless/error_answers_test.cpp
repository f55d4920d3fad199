// Every error answer of the protocol, once each, with its message.
#include <gtest/gtest.h>

#include "tests/app/headless/headless_test_support.h"

namespace headless::test {
namespace {

// One row of the table: a fresh session on `scene` gets `before`, then `command`, and must answer
// the latter with exactly `error`.
struct ErrorCase {
  const char* scene;   // fixture
  // Either empty or a single command. The test counts any text here as one answer, so a second
  // line would shift the index at which the error is looked for.
  const char* before;  // lines that set the scene up, their answers unchecked
  const char* command;
  const char* error;
};

// Columns in the quote errors count from 1: in `press "Canvas` the open quote is character 7, and
// in `press "Canvas"x` the stray x is character 15. Numbers are quoted back as typed, so 1e7 is
// not rewritten as 10000000. A whole number too large for 64 bits is reported as out of range, not
// as something other than a number, while nan counts as no number at all.
const ErrorCase kCases[] = {
    // The line itself.
    {"session.json", "", "fly", "unknown command 'fly'"},
    {"session.json", "", R"(press "Canvas)", "unclosed quote at column 7"},
    {"session.json", "", R"(press "Canvas"x)", "text right after the closing quote at column 15"},
    {"session.json", "", "run", "run: usage: run SECONDS"},
    {"session.json", "", "state now", "state: usage: state"},
    {"session.json", "", "find", "find: usage: find TAG"},
    {"session.json", "", "walk-to a 1 2 3", "walk-to: usage: walk-to PATH [SECONDS [RADIUS]]"},
    // Time.
    {"session.json", "", "run soon", "run: SECONDS must be a number, not 'soon'"},
    {"session.json", "", "run -1", "run: SECONDS must be from 0 to 1000000, not '-1'"},
    {"session.json", "", "run nan", "run: SECONDS must be a number, not 'nan'"},
    {"session.json", "", "run 1e7", "run: SECONDS must be from 0 to 1000000, not '1e7'"},
    {"session.json", "", "frames 1.5", "frames: N must be a whole number, not '1.5'"},
    {"session.json", "", "frames -1", "frames: N must be from 0 to 60000000, not '-1'"},
    {"session.json", "", "frames 99999999999999999999",
     "frames: N must be from 0 to 60000000, not '99999999999999999999'"},
    // Touch and stick.
    {"session.json", "", "touch tap 1 2", "touch: the action must be down, move or up, not 'tap'"},
    {"session.json", "", "touch down 1", "touch: usage: touch down X Y"},
    {"session.json", "", "touch up 1", "touch: usage: touch up"},
    {"session.json", "", "touch down x 2", "touch: X must be a number, not 'x'"},
    {"session.json", "", "touch down 1 99999", "touch: Y must be from -10000 to 11920, not '99999'"},
    {"session.json", "", "touch move 1 2", "touch: no finger is down; touch down first"},
    {"session.json", "", "touch up", "touch: no finger is down"},
    {"session.json", "touch down 1 2", "touch down 1 2", "touch: the finger is already down; touch up first"},
    {"session.json", "", "stick release", "stick: the stick is not held"},
    {"session.json", "", "stick 1", "stick: usage: stick DX DY | stick release"},
    {"session.json", "", "stick release now", "stick: usage: stick release"},
    {"session.json", "", "stick a 0", "stick: DX must be a number, not 'a'"},
    {"session.json", "", "stick 0 1e9", "stick: DY must be from -1000 to 1000, not '1e9'"},
    {"empty.json", "", "stick 1 0", "stick: no joystick: no object carries a PlayerController"},
    {"bare.json", "", "stick 1 0",
     "stick: the joystick (the PlayerController on 'Stray') is not a UI element on a canvas"},
    // Walking.
    {"session.json", "", "walk-to Nowhere", "walk-to: no scene root named 'Nowhere'"},
    {"session.json", "", "walk-to Stone soon", "walk-to: SECONDS must be a number, not 'soon'"},
    {"session.json", "", "walk-to Stone 1 -2", "walk-to: RADIUS must be from 0 to 1000000, not '-2'"},
    {"empty.json", "", "walk-to Lonely", "walk-to: no worker: no active object tagged 'Player'"},
    {"bare.json", "", "walk-to Stray",
     "walk-to: the joystick (the PlayerController on 'Stray') is not a UI element on a canvas"},
    // Buttons and calls.
    {"session.json", "", "press @Nothing", "press: no active object tagged 'Nothing'"},
    {"session.json", "", "call Gadgets Fly", "call: no component of 'Gadgets' has a method 'Fly'"},
    {"session.json", "", "call Gadgets Nothing 5", "call: Nothing takes no argument"},
    {"session.json", "", "call Gadgets Int", "call: Int takes an Int argument"},
    {"session.json", "", "call Gadgets Int 3000000000",
     "call: ARG must be from -2147483648 to 2147483647, not '3000000000'"},
    {"session.json", "", "call Gadgets Float x", "call: ARG must be a number, not 'x'"},
    {"session.json", "", "call Gadgets Flag maybe", "call: ARG must be true or false, not 'maybe'"},
    {"session.json", "", "call Gadgets Object", "call: Object takes an object (a path) argument"},
    {"session.json", "", "call Gadgets Object Nowhere", "call: ARG: no scene root named 'Nowhere'"},
    // Reading.
    {"session.json", "", "get Trees#9", "get: 'Trees' has 3 children, no #9"},
    {"session.json", "", "get Gadgets Flying", "get: no type named 'Flying' is registered"},
    {"session.json", "", "get Gadgets Canvas", "get: 'Gadgets' has no Canvas"},
    {"session.json", "", "get Gadgets Receiver Nope", "get: Receiver has no field 'Nope' (fields: Last)"},
    // The application and the ad network.
    {"session.json", "pause", "pause", "pause: already paused"},
    {"session.json", "", "resume", "resume: not paused"},
    {"session.json", "", "ad watch", "ad: the action must be ready, unready, finish, close or fail, not 'watch'"},
};

// Each row gets its own folder, save and session, so a finger left down or a paused game in one
// row cannot change the answer of the next.
TEST(ErrorAnswers, EachSaysWhatAndWhyAndTheRunnerGoesOn) {
  for (const ErrorCase& c : kCases) {
    ScratchDir dir;
    HeadlessOptions options;
    options.scene = fixture(c.scene);
    options.save = (dir / "save.db").string();
    // The runner must still answer after the error.
    const std::string script = std::string(c.before) + "\n" + c.command + "\nframes 1\n";
    // An error answer does not end the session or change the exit code: the runner still reads on
    // to the end of the input and returns 0.
    SessionOutput out = runSession(options, script);
    ASSERT_EQ(out.exitCode, 0) << c.command << ": " << out.errors;
    const size_t setupAnswers = std::string_view(c.before).empty() ? 0 : 1;
    // The three are the error, the answer to `frames 1` and the one for the end of the input. This
    // must stop the test on failure, since the lines are indexed below.
    ASSERT_EQ(out.lines.size(), setupAnswers + 3) << c.command;  // the end of the input answers too
    // The whole object is compared, so an answer with the right message and an extra key beside it
    // would fail too.
    EXPECT_EQ(parsed(out.lines[setupAnswers]), nlohmann::json({{"error", c.error}})) << c.command;
    // One frame is 1/60 s. The clock must read just that, so neither the setup nor the refused
    // command may have moved time on.
    EXPECT_EQ(parsed(out.lines[setupAnswers + 1]), nlohmann::json::parse(R"({"t":0.016666667})")) << c.command;
  }
}

TEST(ErrorAnswers, AWordWithANulByteIsQuotedWholeWhereverAWordIsQuotedBack) {
  using namespace std::string_literals;
  // The fields are std::string built with the s suffix, which keeps the full length. As the const
  // char* of ErrorCase, "run 1\0x" would end at the NUL and become `run 1`, a valid command. In a
  // new row, do not put a digit from 0 to 7 right after \0: the compiler would read it as part of
  // the same octal escape.
  const struct {
    std::string command;
    std::string error;
  } cases[] = {
      {"run 1\0x"s, "run: SECONDS must be a number, not '1\0x'"s},
      {"frames 1\0"s, "frames: N must be a whole number, not '1\0'"s},
      {"call Gadgets Flag tr\0ue"s, "call: ARG must be true or false, not 'tr\0ue'"s},
      {"touch ta\0p 1 2"s, "touch: the action must be down, move or up, not 'ta\0p'"s},
      {"fl\0y"s, "unknown command 'fl\0y'"s},
      {"walk-to No\0where"s, "walk-to: no scene root named 'No\0where'"s},
      {"call Gadgets Fl\0y"s, "call: no component of 'Gadgets' has a method 'Fl\0y'"s},
      {"get Gadgets Receiver No\0pe"s, "get: Receiver has no field 'No\0pe' (fields: Last)"s},
  };
  // Several of these words are valid up to the NUL, such as the 1 in `frames 1\0`, so they also
  // show that parsing looks at the whole word and does not stop at the byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    ScratchDir dir;
    HeadlessOptions options;
    options.scene = fixture("session.json");
    options.save = (dir / "save.db").string();
    SessionOutput out = runSession(options, c.command + "\n");
    ASSERT_EQ(out.exitCode, 0) << out.errors;
    // Only the first answer matters here, so the end-of-input answer is not counted; this just
    // guards the index below.
    ASSERT_GE(out.lines.size(), 1u);
    // The answer escapes the byte, so the line itself holds none.
    EXPECT_EQ(out.lines[0].find('\0'), std::string::npos);
    EXPECT_EQ(parsed(out.lines[0]), nlohmann::json({{"error", c.error}}));
  }
}

}  // namespace
}  // namespace headless::test
