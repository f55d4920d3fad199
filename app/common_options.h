#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace CLI {
class App;
class Validator;
}

namespace app {

// The executables' exit codes besides 0.
inline constexpr int kExitCannotOpen = 1;      // a scene or a store that cannot be opened, a failed run
inline constexpr int kExitBadCommandLine = 2;  // an option it cannot read, a file it names that is not there

// What every kind of run takes from the command line.
struct CommonOptions {
  std::filesystem::path scene;  // the scene file; kMainScenePath unless given, resolved with resolveGameFile
  std::filesystem::path save;   // the save file; the user's data folder unless given
  bool quiet = false;           // no log lines on standard error
  std::filesystem::path exportSave;  // write the save as JSON to this file instead of playing
  std::filesystem::path importSave;  // replace the save with this JSON file instead of playing
};

void addCommonOptions(CLI::App& cli, CommonOptions& options);

// Refuses an empty file name (`--save ""`), which would otherwise read as "not given".
CLI::Validator nonEmptyFileName();

// Reads the command line; nothing when the run goes on, else the code to exit with now:
// 0 after --help or --version (printed on `out`), kExitBadCommandLine for the rest (the
// mistake printed on `err`).
[[nodiscard]] std::optional<int> parseCommandLine(CLI::App& cli, int argc, const char* const* argv, std::ostream& out,
                                                  std::ostream& err);

}  // namespace app
