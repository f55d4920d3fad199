// --record-audio: what a scripted run sounds like, written offline through the mixer the
// desktop's device uses, and measured with sox as a listener's tools would.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/app/headless/headless_test_support.h"

namespace headless::test {
namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// sox's `stat` figures by their labels ("Maximum amplitude", "RMS amplitude", ...).
std::map<std::string, double> soxStat(const fs::path& wav) {
  std::map<std::string, double> figures;
  std::istringstream lines(run("sox '" + wav.string() + "' -n stat 2>&1"));
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string label = line.substr(0, colon);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    try {
      figures[label] = std::stod(line.substr(colon + 1));
    } catch (const std::exception&) {
      figures[label + " (text)"] = 0;  // a warning, kept by its label
    }
  }
  return figures;
}

}  // namespace

TEST(RecordAudio, AScriptedMinuteOfPlayIsAudibleAndNeverClips) {
  ASSERT_FALSE(run("command -v sox").empty()) << "sox is missing: scripts/deps.sh installs it";
  ScratchDir dir("record-audio");
  const fs::path wav = dir / "minute.wav";
  const std::string script = (fs::path(GAME_SOURCE_DIR) / "docs/examples/sound-minute.txt").string();
  const std::string command = std::string(GAME_EXE) + " --headless --quiet --record-audio '" + wav.string() +
                              "' --frames 60 --script '" + script + "' > '" + (dir / "answers.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const auto stat = soxStat(wav);
  ASSERT_TRUE(stat.contains("Length (seconds)")) << run("sox '" + wav.string() + "' -n stat 2>&1");
  EXPECT_GT(stat.at("Length (seconds)"), 50.0);
  EXPECT_LT(stat.at("Length (seconds)"), 70.0);
  EXPECT_GT(stat.at("RMS     amplitude"), 0.02) << "not silent";
  EXPECT_LT(stat.at("Maximum amplitude"), 0.99) << "not clipped";
  EXPECT_GT(stat.at("Minimum amplitude"), -0.99) << "not clipped";
  for (const auto& [label, value] : stat) EXPECT_EQ(label.find("clip"), std::string::npos) << label;
}

TEST(RecordAudio, AMutedRunRecordsSilenceOfItsLengthAndABadPathFailsTheRun) {
  ScratchDir dir("record-muted");
  HeadlessOptions options;
  options.recordAudio = (dir / "muted.wav").string();
  options.frames = 60;
  options.quiet = true;
  // Consent given: loading ends by itself, the music starts, and the switch has it off.
  const auto r = runSession(options, "frames 1\ncall GameController AgreementOn\ncall GameController SoundOff\nrun 2\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::ifstream in(options.recordAudio, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // 1 + 120 + 60 frames of 1/60 s at 22 050 samples a second, two bytes each.
  ASSERT_EQ(bytes.size(), 44u + 2u * 66517u);
  EXPECT_EQ(bytes.find_first_not_of('\0', 44), std::string::npos) << "nothing was mixed";

  options.recordAudio = (dir / "no-such-folder" / "x.wav").string();
  const auto failed = runSession(options, "frames 1\n");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.errors.find("record-audio: cannot write"), std::string::npos) << failed.errors;

  options.bot = true;
  EXPECT_EQ(runSession(options, "").exitCode, 2) << "the bot's run is not recorded";
}

}  // namespace headless::test
