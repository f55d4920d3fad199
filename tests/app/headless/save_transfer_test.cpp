// --export-save and --import-save: a save as JSON and back, never a half or an unfit one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/services/log.h"
#include "platform/store/sqlite_store.h"
#include "tests/app/headless/headless_test_support.h"

namespace headless::test {
namespace {

// Reads in binary mode so that two results can be compared byte for byte. A path that cannot be
// opened gives an empty string, not an error, so a missing file reads the same as an empty one.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before a run opens it. Earlier content is replaced.
void writeFile(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }

// Opens the save through the store itself, so a file it cannot open fails the test here and gives
// an empty list. The store is local: a save still held open would make a later transfer refuse it.
std::vector<eng::StoreEntry> entriesOf(const fs::path& save) {
  eng::Log quiet;
  auto store = eng::SqliteStore::open(save, quiet);
  EXPECT_TRUE(store) << store.error();
  return store ? (*store)->entries() : std::vector<eng::StoreEntry>{};
}

// Compares position by position, so both lists must come in the same order. Two empty lists count
// as equal.
bool sameEntries(const std::vector<eng::StoreEntry>& a, const std::vector<eng::StoreEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].value != b[i].value) return false;
  return true;
}

class SaveTransferTest : public ::testing::Test {
 protected:
  // The main scene played a little on `save`: Money earned, paused (so a backup exists).
  void play(const fs::path& save, int money) {
    HeadlessOptions o;
    o.save = save.string();
    o.quiet = true;
    // The money is added before the pause, so for a fresh save the backup holds the MoneyInt entry
    // too.
    const auto r = runSession(o, "frames 1\ncall GameController MoneyPlus " + std::to_string(money) +
                                     "\nframes 1\npause\nresume\nquit\n");
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(r.exitCode, 0) << r.errors;
  }

  // An empty path means that direction is not asked for. The script is empty because the transfer
  // is the whole run.
  SessionOutput transfer(const fs::path& save, const std::string& exportTo, const std::string& importFrom) {
    HeadlessOptions o;
    o.save = save.string();
    o.exportSave = exportTo;
    o.importSave = importFrom;
    return runSession(o, "");
  }

  ScratchDir dir_;
  fs::path save_ = dir_ / "save.db";
  fs::path backup_ = dir_ / "save.db.backup";
};

TEST_F(SaveTransferTest, AnExportedSaveImportsAsTheSameSave) {
  play(save_, 110);
  const auto r = transfer(save_, (dir_ / "out.json").string(), "");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.lines.empty()) << "nothing on standard output";

  const auto json = parsed(readFile(dir_ / "out.json"));
  EXPECT_EQ(json["keys"]["MoneyInt"], nlohmann::json::parse(R"({"type": "int", "value": 110})"));
  EXPECT_EQ(json["keys"]["Passive_Value_0"]["type"], "float");

  const fs::path other = dir_ / "other.db";
  // The target starts with 5, not 110, so equal entries afterwards can only come from the import.
  play(other, 5);
  const auto in = transfer(other, "", (dir_ / "out.json").string());
  ASSERT_EQ(in.exitCode, 0) << in.errors;
  EXPECT_TRUE(sameEntries(entriesOf(other), entriesOf(save_)));
  // What the save held before is its backup now.
  const auto before = entriesOf(dir_ / "other.db.backup");
  ASSERT_FALSE(before.empty());
  bool sawMoney = false;
  // The comparison covers the type as well as the number: only a 32-bit int of 5 passes. A missing
  // key leaves the flag false.
  for (const auto& e : before)
    if (e.key == "MoneyInt") sawMoney = e.value == eng::StoreValue(int32_t(5));
  EXPECT_TRUE(sawMoney);
}

TEST_F(SaveTransferTest, AFileThatDoesNotFitChangesNothing) {
  play(save_, 110);
  // Taken once, before any import. The cases share one save, so a change made by any of them shows
  // against these bytes.
  const std::string saveBytes = readFile(save_);
  const std::string backupBytes = readFile(backup_);
  // One valid member without its enclosing braces. The cases build on it so that only the
  // surrounding text is at fault: "cut short" lacks the two closing braces, while "trailing text"
  // has them and then an x. Among the whole-text cases, 2147483648 is one more than a 32-bit int
  // can hold, and 1e39 is above the largest float, about 3.4e38.
  const std::string good = R"("MoneyInt": {"type": "int", "value": 3})";
  const struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not JSON", "MoneyInt=3"},
      {"cut short", "{\"keys\": {" + good},
      {"trailing text", "{\"keys\": {" + good + "}} x"},
      {"a list", "[1, 2]"},
      {"no keys", R"({"MoneyInt": 3})"},
      {"keys not an object", R"({"keys": [1]})"},
      {"a bare value", R"({"keys": {"MoneyInt": 3}})"},
      {"no type", R"({"keys": {"MoneyInt": {"value": 3}}})"},
      {"no value", R"({"keys": {"MoneyInt": {"type": "int"}}})"},
      {"an unknown type", R"({"keys": {"MoneyInt": {"type": "text", "value": 3}}})"},
      {"a text value", R"({"keys": {"MoneyInt": {"type": "int", "value": "3"}}})"},
      {"an extra member", R"({"keys": {"MoneyInt": {"type": "int", "value": 3, "note": 1}}})"},
      {"an int with a fraction", R"({"keys": {"MoneyInt": {"type": "int", "value": 3.5}}})"},
      {"an int past 32 bits", R"({"keys": {"MoneyInt": {"type": "int", "value": 2147483648}}})"},
      {"a float past its range", R"({"keys": {"Passive_Value_0": {"type": "float", "value": 1e39}}})"},
      {"a key twice", "{\"keys\": {" + good + ", " + good + "}}"},
      {"an unknown key", R"({"keys": {"Gold": {"type": "int", "value": 3}}})"},
      {"the wrong type", R"({"keys": {"MoneyInt": {"type": "float", "value": 3}}})"},
      {"an index with a leading zero", R"({"keys": {"Upgrade_Level_01": {"type": "int", "value": 3}}})"},
      {"a prefix without its index", R"({"keys": {"Upgrade_Level_": {"type": "int", "value": 3}}})"},
      {"a float under an int key form", R"({"keys": {"Upgrade_Value_2": {"type": "int", "value": 3}}})"},
      {"a key with a line end", R"({"keys": {"MoneyInt\n[info] forged": {"type": "int", "value": 3}}})"},
      {"deep nesting", std::string(100000, '[')},
      {"one bad key among good ones", "{\"keys\": {" + good + R"(, "Sound": {"type": "int", "value": 1}, "x": {"type": "int", "value": 1}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(dir_ / "in.json", c.text);
    const auto r = transfer(save_, "", (dir_ / "in.json").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.find("cannot import") != std::string::npos) << r.errors;
    // The key with a line end carries a JSON escape that parses to a real newline. Printed raw it
    // would start a second line that looks like a log entry, and the count would be 2.
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << "one line, nothing forged: " << r.errors;
    // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
    EXPECT_TRUE(readFile(save_) == saveBytes);
    EXPECT_TRUE(readFile(backup_) == backupBytes);
  }
  // The three are the save, its backup and in.json, which each case overwrites. A temporary file
  // left by a refused import would make four.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 3) << "no file left behind";
}

TEST_F(SaveTransferTest, ASaveInUseIsRefusedBothWays) {
  play(save_, 110);
  writeFile(dir_ / "in.json", R"({"keys": {"MoneyInt": {"type": "int", "value": 3}}})");
  eng::Log quiet;
  // Stays open through both transfers, which is what makes the save in use.
  auto held = eng::SqliteStore::open(save_, quiet);
  ASSERT_TRUE(held) << held.error();
  for (const auto& [exportTo, importFrom] : {std::pair<std::string, std::string>{(dir_ / "out.json").string(), ""},
                                             {"", (dir_ / "in.json").string()}}) {
    const auto r = transfer(save_, exportTo, importFrom);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.find("in use") != std::string::npos) << r.errors;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.json"));
  // Read through the handle still held: the refused import would have made this 3.
  EXPECT_EQ((*held)->getInt("MoneyInt"), 110);
}

TEST_F(SaveTransferTest, ADamagedOrMissingSaveIsNotExported) {
  writeFile(save_, std::string(5000, 'x'));
  const auto damaged = transfer(save_, (dir_ / "out.json").string(), "");
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_EQ(readFile(save_), std::string(5000, 'x')) << "left exactly as it is";
  EXPECT_FALSE(fs::exists(dir_ / "out.json"));

  // Opening a database can create it, so the export must fail without leaving an empty save at the
  // mistyped path.
  const auto missing = transfer(dir_ / "none.db", (dir_ / "out.json").string(), "");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_FALSE(fs::exists(dir_ / "none.db"));

  play(save_.parent_path() / "good.db", 1);
  // Writing the JSON over its own source would destroy the save, so this must be refused and the
  // entries must still be readable.
  const auto ontoItself = transfer(dir_ / "good.db", (dir_ / "good.db").string(), "");
  EXPECT_EQ(ontoItself.exitCode, 1);
  EXPECT_FALSE(entriesOf(dir_ / "good.db").empty());
}

// Exit status of an executable run with `args` and no display, its output thrown away.
int exitCodeOf(std::vector<std::string> args) {
  const pid_t child = fork();
  if (child == 0) {
    // Changed after the fork, so the test process keeps its own environment and output streams.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. Unlike exit, it skips the exit handlers and buffered output
    // copied from the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveTransferTest, EveryExecutableTakesBothWithTheUsualExitCodes) {
  play(save_, 110);
  const std::string save = save_.string(), out = (dir_ / "out.json").string();
  for (const std::vector<std::string>& exe :
       {std::vector<std::string>{HEADLESS_EXE}, {GAME_EXE}, {GAME_EXE, "--headless"}}) {
    // Puts the executable and its fixed arguments first, giving for example the game, --headless,
    // --save and so on.
    auto run = [&](std::vector<std::string> args) {
      args.insert(args.begin(), exe.begin(), exe.end());
      return exitCodeOf(args);
    };
    SCOPED_TRACE(exe.back());
    // Removed each round, so the file found after the export was written by this executable and
    // not the one before.
    fs::remove(out);
    EXPECT_EQ(run({"--save", save, "--export-save", out}), 0);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(run({"--save", save, "--import-save", out}), 0);
    // A request that cannot be carried out as given ends with 2: an import file that does not
    // exist, an empty path, or both directions at once. A missing save is a failed transfer and
    // ends with 1.
    EXPECT_EQ(run({"--save", save, "--import-save", (dir_ / "missing.json").string()}), 2);
    EXPECT_EQ(run({"--save", save, "--export-save", ""}), 2);
    EXPECT_EQ(run({"--save", save, "--export-save", out, "--import-save", out}), 2);
    EXPECT_EQ(run({"--save", (dir_ / "none.db").string(), "--export-save", out}), 1);
  }
  // The last round's export, read after the refused calls that also named this file, so it shows
  // they left it whole. The 110 has also survived the imports of the earlier rounds.
  const auto json = parsed(readFile(out));
  EXPECT_EQ(json["keys"]["MoneyInt"]["value"], 110);
}

}  // namespace
}  // namespace headless::test
