#include "app/common_options.h"

#include <CLI/CLI.hpp>

#include "app/session/game_session.h"

namespace app {

CLI::Validator nonEmptyFileName() {
  // An empty name must not fall back on the default: `--save ""` would play the real save.
  return CLI::Validator([](std::string& name) { return name.empty() ? std::string("an empty file name names no file") : std::string(); },
                        "FILE");
}

void addCommonOptions(CLI::App& cli, CommonOptions& options) {
  options.scene = kMainScenePath;
  cli.add_option("--scene", options.scene,
                 "Scene file to play; a relative path not found from the working folder is looked up in the source folder")
      ->capture_default_str();
  cli.add_option("--save", options.save, "Save file (default: the user's data folder)")->check(nonEmptyFileName());
  cli.add_flag("--quiet", options.quiet, "Write no log lines on standard error");
  // An empty name would quietly mean "play" instead.
  const CLI::Validator named([](std::string& s) { return s.empty() ? std::string("a file must be named") : std::string(); },
                             "FILE");
  CLI::Option* exporting =
      cli.add_option("--export-save", options.exportSave, "Write every key of the save as JSON to this file, and exit")
          ->check(named);
  cli.add_option("--import-save", options.importSave,
                 "Replace the save with the keys of this JSON file (as --export-save writes it; the save before "
                 "is kept as its backup), and exit")
      ->check(named)
      ->check(CLI::ExistingFile)
      ->excludes(exporting);
}

std::optional<int> parseCommandLine(CLI::App& cli, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err) {
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 prints help and version on `out` (code 0) and the mistake on `err`; its own
    // codes for mistakes (105, 109, ...) all become the one documented code.
    return cli.exit(e, out, err) == 0 ? 0 : kExitBadCommandLine;
  }
  return std::nullopt;
}

}  // namespace app
