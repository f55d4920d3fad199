/*
 * Checks how the save file's path is chosen from an override path, XDG_DATA_HOME, HOME and an app
 * folder name, and what is created on disk along the way. Most tests pass these inputs directly
 * and point them into a scratch folder, so real folders are made there. The last one changes the
 * process environment and puts it back.
 */
#include "platform/store/save_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/platform/store/scratch_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(SavePath, ChoosesTheFolderByTheUsualRules) {
  test::ScratchDir dir;
  const std::string xdg = (dir / "xdg").string();
  const std::string home = (dir / "home").string();
  struct Case {
    const char* what;
    SavePathInputs inputs;
    fs::path expected;  // empty when an error is expected
  } cases[] = {
      {"XDG_DATA_HOME wins", {{}, xdg, home}, dir / "xdg/idle-grove/save.db"},
      {"no XDG_DATA_HOME", {{}, "", home}, dir / "home/.local/share/idle-grove/save.db"},
      {"a relative XDG_DATA_HOME is ignored", {{}, "relative/data", home}, dir / "home/.local/share/idle-grove/save.db"},
      {"the command line wins over both", {dir / "custom/deep/mine.db", xdg, home}, dir / "custom/deep/mine.db"},
      {"nothing to go on", {{}, "", ""}, {}},
      {"only a relative XDG_DATA_HOME", {{}, "relative", ""}, {}},
      {"an app folder that is a path", {{}, xdg, home, "../escape"}, {}},
  };
  // The cases share one scratch folder, so a later case may find its folder already made by an
  // earlier one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SavePathResult result = resolveSavePath(c.inputs);
    if (c.expected.empty()) {
      // The streamed *result is evaluated only when the expectation fails, which is when a path
      // exists to print.
      EXPECT_FALSE(result) << *result;
      EXPECT_FALSE(result.error().empty());
      continue;
    }
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected.parent_path()));
    EXPECT_FALSE(fs::exists(c.expected)) << "only the folder is made";
  }
}

TEST(SavePath, ANewAppFolderIsPrivateAndAnOldOneIsLeftAsItIs) {
  test::ScratchDir dir;
  auto first = resolveSavePath({{}, (dir / "xdg").string(), ""});
  ASSERT_TRUE(first) << first.error();
  // Masking with perms::all drops the set-id and sticky bits, so only the rwx bits are compared,
  // here 0700.
  EXPECT_EQ(fs::status(first->parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

  // 0750 differs from the 0700 of a new folder, so a second call that reset the mode would be
  // noticed.
  fs::permissions(first->parent_path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  auto second = resolveSavePath({{}, (dir / "xdg").string(), ""});
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(*second, *first);
  EXPECT_EQ(fs::status(second->parent_path()).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST(SavePath, AFileInTheWayOfTheFolderIsAnError) {
  test::ScratchDir dir;
  // writeBytes makes no folders, so the parent must exist first.
  fs::create_directories(dir / "home/.local");
  test::writeBytes(dir / "home/.local/share", "not a folder");
  auto result = resolveSavePath({{}, "", (dir / "home").string()});
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().find("share"), std::string::npos) << result.error();
}

TEST(SavePath, ReadsTheProcessEnvironment) {
  // Must be constructed before the setenv calls below. An empty optional means the variable was
  // unset, which differs from set but empty, so the destructor unsets it again.
  struct Restore {
    std::string name;
    std::optional<std::string> old;
    explicit Restore(const char* n) : name(n) {
      // Copied into a string because a later setenv may invalidate getenv's pointer.
      if (const char* v = std::getenv(n)) old = v;
    }
    ~Restore() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
  } restoreXdg("XDG_DATA_HOME"), restoreHome("HOME");
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  setenv("HOME", "/somewhere/home", 1);
  SavePathInputs inputs = savePathInputsFromEnvironment();
  EXPECT_EQ(inputs.xdgDataHome, "/somewhere/data");
  EXPECT_EQ(inputs.home, "/somewhere/home");
  EXPECT_EQ(inputs.appFolder, "idle-grove");
  EXPECT_TRUE(inputs.overridePath.empty());
}

}  // namespace
}  // namespace eng
