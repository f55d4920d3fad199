// The runner as a process: standard output carries only the protocol, and a run killed
// from outside leaves a store that opens and holds every frame committed before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/services/log.h"
#include "platform/store/sqlite_store.h"
#include "tests/app/headless/headless_test_support.h"
#include "tests/support/spawned_process.h"

namespace headless::test {
namespace {

// The runner on pipes, its errors in a file; a failed start or write fails the test.
class Child : public eng::test::SpawnedProcess {
 public:
  Child(const std::vector<std::string>& args, const fs::path& errorFile) : SpawnedProcess(args, {.errors = errorFile}) {
    if (!started()) ADD_FAILURE() << "cannot start " << args[0];
  }
  void send(std::string_view text) { ASSERT_TRUE(write(text)); }
  // One line of its standard output; empty once it has ended or after 30 s.
  std::string readLine() { return SpawnedProcess::readLine(30000).value_or(""); }
};

std::unique_ptr<eng::SqliteStore> reopen(const fs::path& save) {
  eng::Log log;
  auto opened = eng::SqliteStore::open(save, log);
  EXPECT_TRUE(opened) << opened.error();
  if (opened) {
    EXPECT_FALSE((*opened)->recoveredFromDamage()) << (*opened)->damageReason();
  }
  return opened ? std::move(*opened) : nullptr;
}

TEST(RunnerProcess, StandardOutputCarriesOnlyTheProtocol) {
  ScratchDir dir;
  Child child({HEADLESS_EXE, "--scene", fixture("plain.json"), "--save", (dir / "save.db").string()},
              dir / "stderr.txt");
  child.send("frames 3\nbogus\nstate\n");
  child.closeInput();  // the end of input is a quit
  std::vector<std::string> lines;
  for (std::string line; !(line = child.readLine()).empty();) lines.push_back(line);
  const int status = child.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(parsed(lines[0]), nlohmann::json::parse(R"({"t":0.05})"));
  EXPECT_EQ(parsed(lines[1]), nlohmann::json::parse(R"({"error":"unknown command 'bogus'"})"));
  EXPECT_EQ(parsed(lines[2])["player"]["position"], nlohmann::json::parse("[0.0,1.5,0.0]"));
  EXPECT_EQ(parsed(lines[3]), nlohmann::json::parse(R"({"ok":true})")) << "the end of the input is a quit";
}

TEST(RunnerProcess, CheckSceneVersionAndBadOptions) {
  ScratchDir dir;
  const auto exitCode = [&](std::vector<std::string> args, std::string* firstLine = nullptr) {
    args.insert(args.begin(), HEADLESS_EXE);
    Child child(args, dir / "stderr.txt");
    child.closeInput();
    const std::string line = child.readLine();
    if (firstLine) *firstLine = line;
    const int status = child.wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string line;
  EXPECT_EQ(exitCode({"--check-scene", fixture("plain.json")}, &line), 0);
  EXPECT_TRUE(line.starts_with("ok: ")) << line;
  EXPECT_EQ(exitCode({"--check-scene", fixture("broken.json")}, &line), 1);
  EXPECT_EQ(line, "") << "errors go to standard error";
  EXPECT_EQ(exitCode({"--version"}, &line), 0);
  EXPECT_EQ(line, std::string("Idle Grove ") + GAME_VERSION);
  EXPECT_EQ(exitCode({"--seed", "x"}), 2);
}

// Both executables: 2 for a command line they cannot read, 1 for a scene or a store
// that cannot be opened, whatever CLI11 or the failure would say on its own.
TEST(RunnerProcess, ExitCodesAreTheDocumentedOnes) {
  ScratchDir dir;
  fs::create_directories(dir / "folder");
  { std::ofstream(dir / "folder" / "keep.txt") << "mine"; }
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  const std::string save = (dir / "save.db").string();
  const std::string scene = fixture("plain.json");
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {{"--bogus"}, 2},
      {{"--seed", "x"}, 2},
      {{"--scene"}, 2},
      {{"--scene", scene, "--save", save, "--script", (dir / "no-script.txt").string()}, 2},
      {{"--scene", (dir / "nowhere.json").string(), "--save", save}, 1},
      {{"--scene", fixture("broken.json"), "--save", save}, 1},
      {{"--scene", scene, "--save", (dir / "folder").string()}, 1},
      // What is not a save file is an error, never a save moved aside or made anew.
      {{"--scene", scene, "--save", (dir / "fifo").string()}, 1},
      {{"--scene", scene, "--save", (dir / "newdir").string() + "/"}, 1},
      {{"--scene", scene, "--save", ""}, 2},
      {{"--scene", scene, "--screenshot", ""}, 2},
      {{"--scene", scene, "--save", save}, 0},
      {{"--help"}, 0},
  };
  for (const char* exe : {HEADLESS_EXE, GAME_EXE}) {
    for (const Case& c : cases) {
      std::vector<std::string> args{exe, "--headless"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      Child child(args, dir / "stderr.txt");
      child.closeInput();
      while (!child.readLine().empty()) {
      }
      const int status = child.wait();
      std::string joined;
      for (const auto& a : args) joined += a + " ";
      EXPECT_TRUE(WIFEXITED(status)) << joined;
      EXPECT_EQ(WEXITSTATUS(status), c.code) << joined;
    }
  }
  EXPECT_TRUE(fs::exists(dir / "folder" / "keep.txt")) << "a folder named as the save is left alone";
  EXPECT_FALSE(fs::exists(dir / "newdir")) << "no folder is made for a save that names one";
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

TEST(RunnerProcess, AKilledRunLeavesEveryCommittedFrame) {
  ScratchDir dir;
  const fs::path save = dir / "save.db";
  {
    Child child({HEADLESS_TEST_RUNNER_EXE, "--scene", fixture("counter.json"), "--save", save.string()},
                dir / "stderr.txt");
    // Ten frames are answered only once they ran, and each frame commits.
    child.send("frames 10\n");
    ASSERT_EQ(child.readLine(), R"({"t":0.166666667})");
    // A write between frames is committed by the pause at once, not by a later frame.
    child.send("call @GameController MoneyPlus 7\npause\n");
    ASSERT_EQ(child.readLine(), R"({"ok":true})");
    ASSERT_EQ(child.readLine(), R"({"ok":true})");
    child.kill();
    child.wait();
  }
  auto store = reopen(save);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("CounterFrames", -1), 10);
  EXPECT_EQ(store->getInt("MoneyInt", -1), 7);
}

TEST(RunnerProcess, AKillInTheMiddleOfFramesLosesNoWholeFrameAndNoHalfFrame) {
  ScratchDir dir;
  const fs::path save = dir / "save.db";
  double elapsed = 0;  // wall seconds from the run's start to the kill
  {
    Child child({HEADLESS_TEST_RUNNER_EXE, "--scene", fixture("counter.json"), "--save", save.string(), "--realtime"},
                dir / "stderr.txt");
    child.send("frames 6\n");
    ASSERT_EQ(child.readLine(), R"({"t":0.1})");
    // Frames at the wall clock's pace, killed somewhere in the middle of one.
    const auto sent = std::chrono::steady_clock::now();
    child.send("run 100000\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    child.kill();
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    child.wait();
  }
  auto store = reopen(save);
  ASSERT_TRUE(store);
  const int32_t frames = store->getInt("CounterFrames", -1);
  EXPECT_GT(frames, 6) << "the paced frames before the kill were committed";
  EXPECT_LE(frames, 6 + int(elapsed * 60) + 2) << "paced, not as fast as possible";
  EXPECT_EQ(store->getFloat("CounterHalf", -1), float(frames) * 0.5f) << "both keys of one frame, or neither";
}

TEST(RunnerProcess, AKillInTheMiddleOfASequenceKeepsThePlayersJoystick) {
  ScratchDir dir;
  const fs::path save = dir / "save.db";
  const std::string scene = (fs::path(GAME_SOURCE_DIR) / "tests/construction/fixtures/effects_world.json").string();
  {
    Child child({HEADLESS_EXE, "--scene", scene, "--save", save.string()}, dir / "stderr.txt");
    child.send("call @GameController AgreementOn\nrun 1.5\ncall @GameController ObmenBuildVoid\nframes 10\n");
    for (int i = 0; i < 4; ++i) ASSERT_FALSE(child.readLine().empty());
    child.kill();
    child.wait();
  }
  {
    auto store = reopen(save);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("JoyStick", -1), 0) << "killed while the sequence hid the joystick";
  }
  Child child({HEADLESS_EXE, "--scene", scene, "--save", save.string()}, dir / "stderr2.txt");
  child.send("frames 1\nget @GameController GameController JoyStick\nget Canvas/JoystickBG UiImage color\nquit\n");
  child.readLine();
  EXPECT_EQ(parsed(child.readLine())["JoyStick"], 1);
  EXPECT_EQ(parsed(child.readLine())["color"], nlohmann::json::parse("[1.0, 1.0, 1.0, 0.35]"));
  child.readLine();
  child.wait();
  auto store = reopen(save);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("JoyStick", -1), 1);
}

// Two runners started at the same moment on one save, good or damaged: exactly one plays
// and the other is refused "in use" (exit 1); only a damaged save is kept aside, once.
TEST(RunnerProcess, OfTwoRunnersStartedTogetherExactlyOnePlays) {
  for (bool damaged : {false, true}) {
    for (int trial = 0; trial < 2; ++trial) {
      SCOPED_TRACE(std::string(damaged ? "damaged" : "good") + " save, trial " + std::to_string(trial));
      ScratchDir dir;
      const fs::path save = dir / "save.db";
      if (damaged) {
        std::ofstream(save) << std::string(8192, 'x');
      } else {
        eng::Log log;
        ASSERT_TRUE(eng::SqliteStore::open(save, log));
      }
      std::vector<std::unique_ptr<Child>> runners;
      for (const char* name : {"a.txt", "b.txt"})
        runners.push_back(std::make_unique<Child>(
            std::vector<std::string>{HEADLESS_EXE, "--scene", fixture("plain.json"), "--save", save.string()},
            dir / name));
      // The one refused gives up after the store's wait (a second); the one that plays
      // waits for its input meanwhile.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!runners[0]->ended() && !runners[1]->ended() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::vector<int> codes;
      for (auto& r : runners) {
        r->closeInput();
        while (!r->readLine().empty()) {
        }
        const int status = r->wait();
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      }
      std::sort(codes.begin(), codes.end());
      EXPECT_EQ(codes, (std::vector<int>{0, 1}));
      std::string errors;
      for (const char* name : {"a.txt", "b.txt"}) {
        std::ifstream in(dir / name);
        errors.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      EXPECT_NE(errors.find("in use by another running copy of the game"), std::string::npos) << errors;
      int kept = 0;
      for (const auto& e : fs::directory_iterator(dir.path())) kept += e.path().filename().string().find(".damaged-") != std::string::npos;
      EXPECT_EQ(kept, damaged ? 1 : 0);
    }
  }
}

}  // namespace
}  // namespace headless::test
