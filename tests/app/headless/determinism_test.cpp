/*
 * Proves that a session is repeatable: one script is played twice from an empty save, and every
 * output line must match. The same is done with the seed given explicitly, and the random rolls
 * are then compared across seeds, to show that a seed option really reaches the generator.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/headless/headless_test_support.h"

namespace headless::test {
namespace {

const char* kScript = R"(
state
press Canvas/Consent/Accept
press Canvas/Announce
run 1.5
call Gadgets Roll
walk-to Trees#0 10 2
stick -1 0.3
frames 45
stick release
walk-to Stone 5 1
state
store
events
call Gadgets Roll
events
)";

// Same scene, seed and script, each from a fresh save at the same place.
std::vector<std::string> runTwice(std::optional<uint64_t> seed, std::vector<std::string>& second) {
  ScratchDir dir;
  HeadlessOptions options;
  options.scene = fixture("session.json");
  options.save = (dir / "save.db").string();
  options.seed = seed;
  SessionOutput a = runSession(options, kScript);
  // Clearing the folder drops the first run's save and whatever was written beside it, while the
  // path stays the same for the second run.
  std::filesystem::remove_all(dir.path());
  std::filesystem::create_directories(dir.path());
  SessionOutput b = runSession(options, kScript);
  second = b.lines;
  return a.lines;
}

// Picks the "rolled " messages out of every answer that has an events list and ends each with ';',
// so runs can be compared on their random results alone and the rolls counted.
std::string rolls(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    auto j = parsed(line);
    if (!j.contains("events")) continue;
    for (const auto& e : j["events"])
      if (e.contains("message") && e["message"].get<std::string>().starts_with("rolled "))
        out += e["message"].get<std::string>() + ";";
  }
  return out;
}

TEST(Determinism, TheSameRunPrintsTheSameBytes) {
  std::vector<std::string> second;
  const auto first = runTwice(std::nullopt, second);
  // Fifteen commands and the end of the input make 16 answers; the empty first line of kScript
  // gets none.
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(first, second);

  // The file's seed is in force unless --seed overrides it; another seed rolls otherwise.
  std::vector<std::string> seededAgain;
  const auto seededFile = runTwice(7, seededAgain);  // the fixture's own seed
  EXPECT_EQ(seededFile, seededAgain);
  EXPECT_EQ(rolls(seededFile), rolls(first));
  const auto other = runTwice(8, seededAgain);
  EXPECT_EQ(other, seededAgain);
  EXPECT_NE(rolls(other), rolls(first));
  const std::string firstRolls = rolls(first);
  EXPECT_EQ(std::count(firstRolls.begin(), firstRolls.end(), ';'), 3) << firstRolls;
}

}  // namespace
}  // namespace headless::test
