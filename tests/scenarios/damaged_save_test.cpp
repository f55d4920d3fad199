#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenario.h"

using scenario::has;

// A save that is not a database is kept aside and a new game starts; the player reads so
// in the message panel from the first frame on, and the kept file is the one named there.
TEST(DamagedSave, ThePlayerIsToldInTheMessagePanelOnTheFirstFrame) {
  const auto save = scenario::freshSave("damaged");
  const auto dir = save.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("damaged.db.damaged-")) std::filesystem::remove(entry.path());
  {
    std::ofstream out(save, std::ios::binary);
    for (int i = 0; i < 400; ++i) out << "not a save ";
  }
  const auto r = scenario::play(R"S(frames 1
get Canvas/MessagePanel
get Canvas/MessagePanel/Window/Text UiText text
events
store
)S",
                                save);
  ASSERT_EQ(r.lines.size(), 6u) << r.errors;
  EXPECT_TRUE(has(r.lines[1], "\"activeSelf\":true")) << r.lines[1];

  std::string keptAs;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("damaged.db.damaged-")) keptAs = entry.path().filename().string();
  ASSERT_FALSE(keptAs.empty()) << "the damaged file is kept beside the save";
  const std::string text =
      "Your saved game could not be read. It was kept as " + keptAs + "; a new game has started.";
  EXPECT_EQ(r.lines[2], "{\"text\":\"" + text + "\"}");
  // Posted in the first frame, as a message shown to the player.
  EXPECT_TRUE(has(r.lines[3], "{\"t\":0.016666667,\"kind\":\"message\",\"text\":\"" + text + "\"}")) << r.lines[3];
  EXPECT_TRUE(has(r.lines[4], "\"MoneyInt\":{\"type\":\"int\",\"value\":0}")) << "a new game: " << r.lines[4];
}

// With a backup beside it (written at the last pause), the damaged save's place is taken by
// the backup: the game goes on from there, and the player reads what came back from when.
TEST(DamagedSave, TheBackupIsRestoredAndThePlayerToldFromWhen) {
  const auto save = scenario::freshSave("restored");
  const auto first = scenario::play("frames 1\ncall GameController MoneyPlus 110\nframes 1\npause\nresume\nquit\n", save);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_TRUE(std::filesystem::exists(save.string() + ".backup"));
  {
    std::ofstream out(save, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 400; ++i) out << "not a save ";
  }
  const auto r = scenario::play("frames 1\nget Canvas/MessagePanel/Window/Text UiText text\nevents\nstore\n", save);
  ASSERT_EQ(r.lines.size(), 5u) << r.errors;
  EXPECT_TRUE(has(r.lines[1], "could not be read. It was kept as restored.db.damaged-")) << r.lines[1];
  EXPECT_TRUE(has(r.lines[1], "; your game as it was backed up on ")) << r.lines[1];
  EXPECT_TRUE(has(r.lines[1], " UTC has been restored.")) << r.lines[1];
  EXPECT_TRUE(has(r.lines[2], "\"kind\":\"message\",\"text\":\"Your saved game could not be read.")) << r.lines[2];
  EXPECT_TRUE(has(r.lines[2], "its backup of ")) << "the log line too: " << r.lines[2];
  EXPECT_TRUE(has(r.lines[3], "\"MoneyInt\":{\"type\":\"int\",\"value\":110}")) << r.lines[3];
}

TEST(DamagedSave, ASoundSaveShowsNoMessage) {
  const auto save = scenario::freshSave("sound");
  const auto r = scenario::play("frames 1\nquit\n", save);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto again = scenario::play("frames 1\nget Canvas/MessagePanel\nevents\n", save);
  ASSERT_GE(again.lines.size(), 3u) << again.errors;
  EXPECT_TRUE(has(again.lines[1], "\"activeSelf\":false"));
  EXPECT_FALSE(has(again.lines[2], "\"kind\":\"message\""));
}
