#include "app/headless/headless_options.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace headless {

void addRunnerOptions(CLI::App& cli, HeadlessOptions& o) {
  cli.set_version_flag("--version", std::string("Idle Grove ") + GAME_VERSION);
  cli.add_option_function<uint64_t>(
         "--seed", [&o](const uint64_t& seed) { o.seed = seed; },
         "Seed of the scene's random numbers (default: the scene file's)")
      ->check(CLI::NonNegativeNumber);
  const char* scriptHelp = "Read the protocol's commands from this file instead of standard input";
  if (CLI::Option* shared = cli.get_option_no_throw("--script"))
    shared->each([&o](const std::string& file) { o.script = file; });
  else
    cli.add_option("--script", o.script, scriptHelp);
  cli.add_option("--check-scene", o.checkScene, "Check a scene file without running it and exit");
  cli.add_flag("--realtime", o.realtime, "Run frames at the wall clock's pace instead of as fast as possible");
}

ParsedOptions parseHeadlessOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParsedOptions parsed;
  HeadlessOptions& o = parsed.options;
  CLI::App cli(
      "Runs the game's scene without a window, driven by a line protocol on standard input "
      "(or a script): one command a line, one line of JSON back for each.",
      "headless");
  bool headlessFlag = false;
  cli.add_flag("--headless", headlessFlag, "Run without a window (what this runner always does)");
  cli.add_option("--scene", o.scene, "Scene file to run")->capture_default_str();
  cli.add_option("--save", o.save, "Settings store file (default: the user's data folder)");
  addRunnerOptions(cli, o);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    parsed.exitCode = cli.exit(e, out, err);
  }
  return parsed;
}

std::filesystem::path resolveGameFile(const std::string& path) {
  const std::filesystem::path p(path);
  std::error_code ec;
  if (p.is_absolute() || std::filesystem::exists(p, ec)) return p;
  const std::filesystem::path fromSource = std::filesystem::path(GAME_SOURCE_DIR) / p;
  if (std::filesystem::exists(fromSource, ec)) return fromSource;
  return p;  // the error then names the file as given
}

}  // namespace headless
