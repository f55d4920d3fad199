/*
 * Covers the way from a command line to an opened game. The parser is called directly through
 * parse(), which shows the options, the exit code and both output streams. Other tests call
 * runHeadless in-process to check a scene or to start with a missing file, and compare its exit
 * code: 1 for a scene that cannot be used, 2 for a bad command line. File lookup is tested by
 * switching the working folder for a moment.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/headless/headless_test_support.h"

namespace headless::test {
namespace {

// What the parser returned, together with what it wrote to each stream.
struct Parsed {
  ParsedOptions parsed;
  std::string out, err;
};

// Puts a program name in front, as in a real argv, so the callers list just the options.
Parsed parse(std::vector<const char*> args) {
  args.insert(args.begin(), "headless");
  std::ostringstream out, err;
  Parsed p{parseHeadlessOptions(int(args.size()), args.data(), out, err), "", ""};
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(HeadlessOptions, ReadsEveryOption) {
  Parsed none = parse({});
  // An empty exitCode means the program should go on and run; a value means it should stop with
  // that code. That is why --help gives 0 and not an empty one.
  ASSERT_FALSE(none.parsed.exitCode);
  EXPECT_EQ(none.parsed.options.scene, app::kMainScenePath);
  EXPECT_EQ(none.parsed.options.save, "");
  EXPECT_FALSE(none.parsed.options.seed);
  EXPECT_FALSE(none.parsed.options.realtime);
  EXPECT_FALSE(none.parsed.options.quiet);

  ScratchDir dir;
  // The file has to exist, because a --script that cannot be found is refused with exit code 2.
  const std::string script = (dir / "in.txt").string();
  { std::ofstream(script) << "quit\n"; }
  Parsed all = parse({"--headless", "--scene", "a.json", "--save", "s.db", "--seed", "18446744073709551615", "--script",
                      script.c_str(), "--realtime", "--quiet"});
  ASSERT_FALSE(all.parsed.exitCode) << all.err;
  const HeadlessOptions& o = all.parsed.options;
  EXPECT_EQ(o.scene, "a.json");
  EXPECT_EQ(o.save, "s.db");
  // The largest 64-bit value, 2^64 - 1, which a signed type could not hold.
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_EQ(o.script, script);
  EXPECT_TRUE(o.realtime);
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(parse({"--check-scene", "b.json"}).parsed.options.checkScene, "b.json");
  // A seed of 0 is a seed like the others and must stay distinct from no seed given.
  EXPECT_EQ(parse({"--seed", "0"}).parsed.options.seed, 0u);
  Parsed recording = parse({"--record-audio", "run.wav", "--frames", "600"});
  ASSERT_FALSE(recording.parsed.exitCode) << recording.err;
  EXPECT_EQ(recording.parsed.options.recordAudio, "run.wav");
  EXPECT_EQ(recording.parsed.options.frames, 600);
  EXPECT_EQ(none.parsed.options.frames, 60);
}

TEST(HeadlessOptions, HelpVersionAndMistakes) {
  Parsed help = parse({"--help"});
  EXPECT_EQ(help.parsed.exitCode, 0);
  for (const char* option :
       {"--scene", "--save", "--seed", "--script", "--check-scene", "--realtime", "--quiet", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // Defaults read as a user types them, not as the build machine's folders.
  EXPECT_NE(help.out.find("=assets/scenes/main.json"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find(GAME_SOURCE_DIR), std::string::npos) << help.out;
  Parsed version = parse({"--version"});
  EXPECT_EQ(version.parsed.exitCode, 0);
  EXPECT_EQ(version.out, std::string("Idle Grove ") + GAME_VERSION + "\n");
  for (std::vector<const char*> bad :
       {std::vector<const char*>{"--seed", "-1"}, {"--seed", "many"}, {"--bogus"}, {"--scene"}, {"--script", "nowhere.txt"},
        {"--record-audio", ""}, {"--frames", "-1"}}) {
    Parsed p = parse(bad);
    // Tests that a code is present, not that it is nonzero, and so guards the dereference below.
    ASSERT_TRUE(p.parsed.exitCode) << bad[0];
    EXPECT_EQ(*p.parsed.exitCode, 2) << bad[0];
    EXPECT_FALSE(p.err.empty()) << bad[0];
  }
}

TEST(HeadlessOptions, FilesResolveFromTheWorkingFolderThenTheSourceFolder) {
  ScratchDir dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::filesystem::create_directories("tests/app/headless/fixtures");
  { std::ofstream("tests/app/headless/fixtures/session.json") << "{}"; }
  // This name exists in both folders, and the working folder wins with the path left relative. The
  // next one is found only under the source folder, and the last in neither, so it comes back
  // unchanged.
  const auto local = app::resolveGameFile("tests/app/headless/fixtures/session.json");
  const auto fromSource = app::resolveGameFile("tests/app/headless/fixtures/plain.json");
  const auto missing = app::resolveGameFile("nowhere.json");
  // The working folder belongs to the whole process, so it is put back before the checks and
  // before `dir` goes out of scope.
  std::filesystem::current_path(before);
  EXPECT_EQ(local, "tests/app/headless/fixtures/session.json");
  EXPECT_EQ(fromSource, std::filesystem::path(GAME_SOURCE_DIR) / "tests/app/headless/fixtures/plain.json");
  EXPECT_EQ(missing, "nowhere.json");
}

TEST(CheckScene, SummaryOrEveryError) {
  HeadlessOptions ok;
  ok.checkScene = fixture("plain.json");
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(runHeadless(ok, in, out, err), 0) << err.str();
  EXPECT_EQ(linesOf(out.str()).size(), 1u) << out.str();
  EXPECT_TRUE(out.str().starts_with("ok: 4 objects")) << out.str();

  HeadlessOptions broken;
  broken.checkScene = fixture("broken.json");
  std::ostringstream out2, err2;
  EXPECT_EQ(runHeadless(broken, in, out2, err2), 1);
  EXPECT_EQ(out2.str(), "");
  const auto errors = linesOf(err2.str());
  // Two errors and a summary line: the check goes on after the first error, and each error gives
  // the file and the place in its JSON.
  ASSERT_EQ(errors.size(), 3u) << err2.str();
  EXPECT_NE(errors[0].find("broken.json: /objects/1/components/0/type"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("broken.json: /objects/2/name"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("2 errors"), std::string::npos) << errors[2];
}

TEST(OpeningTheGame, AMissingSceneOrScriptIsAnErrorNotAnEmptyRun) {
  ScratchDir dir;
  HeadlessOptions options;
  options.save = (dir / "save.db").string();
  options.scene = (dir / "nowhere.json").string();
  std::istringstream in("state\n");
  std::ostringstream out, err;
  EXPECT_EQ(runHeadless(options, in, out, err), 1);
  // The scene fails before any command is read, so the waiting `state` gets no answer.
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("nowhere.json"), std::string::npos) << err.str();

  // A good scene now, so that the missing script is the one thing left to fail.
  options.scene = fixture("plain.json");
  options.script = (dir / "no-script.txt").string();
  std::ostringstream out2, err2;
  EXPECT_EQ(runHeadless(options, in, out2, err2), 2) << "a script that is not there is a bad command line";
  EXPECT_NE(err2.str().find("no-script.txt"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace headless::test
