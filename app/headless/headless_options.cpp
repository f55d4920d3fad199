/*
 * Defines the headless runner's command line with CLI11 and stores the result in HeadlessOptions.
 * The runner's own options can be added to a fresh command line, as parseHeadlessOptions() does,
 * or to one that already has some of the same names. They write into the struct during parsing,
 * while the common options are read into a struct of their own and copied over afterwards.
 */
#include "app/headless/headless_options.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "app/common_options.h"

namespace headless {

// The options and callbacks keep references to o and write to it during the parse, so o must stay
// alive and in place until then.
void addRunnerOptions(CLI::App& cli, HeadlessOptions& o) {
  cli.set_version_flag("--version", std::string("Idle Grove ") + GAME_VERSION);
  // A callback sets the seed only when --seed is given, which keeps a missing option apart from a
  // seed of 0.
  cli.add_option_function<uint64_t>(
         "--seed", [&o](const uint64_t& seed) { o.seed = seed; },
         "Seed of the scene's random numbers (default: the scene file's)")
      ->check(CLI::NonNegativeNumber);
  const char* scriptHelp = "Read the protocol's commands from this file instead of standard input";
  // CLI11 refuses a second option of the same name, so an existing --script is joined instead:
  // each() passes its value on to o.script as well. The file check below then doesn't apply; the
  // checks are those of whoever added the option.
  if (CLI::Option* shared = cli.get_option_no_throw("--script"))
    shared->each([&o](const std::string& file) { o.script = file; });
  else
    cli.add_option("--script", o.script, scriptHelp)->check(CLI::ExistingFile);
  const char* framesHelp = "Frames run after the script";
  // Shared in the same way, but each() hands over text, hence the conversion to a number.
  if (CLI::Option* shared = cli.get_option_no_throw("--frames"))
    shared->each([&o](const std::string& n) { o.frames = std::stoi(n); });
  else
    cli.add_option("--frames", o.frames, framesHelp)->check(CLI::Range(0, 10000000));
  cli.add_option("--record-audio", o.recordAudio,
                 "Write what the run sounds like to this WAV file: the script, then --frames frames")
      ->check(app::nonEmptyFileName());
  cli.add_option("--check-scene", o.checkScene, "Check a scene file without running it and exit");
  cli.add_flag("--realtime", o.realtime, "Run frames at the wall clock's pace instead of as fast as possible");
  cli.add_flag("--bot", o.bot, "Let the bot play (on a save in memory unless --save is given) and print its timeline");
  cli.add_option("--minutes", o.botMinutes, "Game minutes the bot plays at most (default 120)")
      ->check(CLI::Range(0.0, 100000.0));
  cli.add_flag("--offers", o.botOffers, "The bot takes the reward offers, watching their videos");
  cli.add_option("--timeline", o.timeline, "Write the bot's timeline to this CSV file");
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
  app::CommonOptions common;
  app::addCommonOptions(cli, common);
  addRunnerOptions(cli, o);
  parsed.exitCode = app::parseCommandLine(cli, argc, argv, out, err);
  // Runs even when parsing asked for an exit, so callers must look at exitCode before using the
  // options.
  o.takeCommon(common);
  return parsed;
}

// Overwrites all five fields, the default scene included, with whatever common holds, so it
// belongs after the parse.
void HeadlessOptions::takeCommon(const app::CommonOptions& common) {
  scene = common.scene.string();
  save = common.save.string();
  quiet = common.quiet;
  exportSave = common.exportSave.string();
  importSave = common.importSave.string();
}

}  // namespace headless
