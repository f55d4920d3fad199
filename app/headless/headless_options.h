#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/common_options.h"
#include "app/session/game_session.h"

namespace CLI {
class App;
}

namespace headless {

// The runner's command line.
struct HeadlessOptions {
  std::string scene = app::kMainScenePath;  // resolved with app::resolveGameFile
  std::string save;                // the settings store; empty: the user's data folder
  std::optional<uint64_t> seed;    // overrides the scene file's seed
  std::string script;              // commands; empty: standard input
  std::string checkScene;          // when set: check this scene file and exit
  bool realtime = false;           // pace frames to the wall clock
  bool quiet = false;              // no log lines on standard error
  // The bot plays instead of the protocol's input (--bot, --minutes, --offers, --timeline).
  bool bot = false;
  double botMinutes = 120;         // game time the bot plays at most
  bool botOffers = false;          // the bot takes reward offers and watches their videos
  std::string timeline;            // when set: the bot's timeline as CSV
  // Instead of playing: the save written out as JSON, or replaced by a JSON file's keys.
  std::string exportSave;
  std::string importSave;
  // When set: what the run sounds like goes to this WAV file (mono, 22 050 Hz), the
  // script first, then `frames` more frames; on a save in memory unless one is given.
  std::string recordAudio;
  int frames = 60;

  // --scene, --save, --quiet, --export-save and --import-save as the executable's command line read them.
  void takeCommon(const app::CommonOptions& common);
};

// Adds the runner's own options (--seed, --script, --check-scene, --realtime, --record-audio,
// --version) to a command line whose --scene and --save someone else reads (the game
// executable). A --script or --frames already on it (the desktop's screenshot runs play
// scripts too) is shared.
void addRunnerOptions(CLI::App& cli, HeadlessOptions& options);

struct [[nodiscard]] ParsedOptions {
  HeadlessOptions options;
  // Set when the process should end now with this code: 0 after --help or --version,
  // app::kExitBadCommandLine for a command line that could not be read (the message is
  // already printed).
  std::optional<int> exitCode;
};

// The runner's whole command line, for its own executable: the runner's options, --scene,
// --save, and --headless (accepted and ignored, as the game executable takes it). Help
// and version go to `out`, mistakes to `err`.
ParsedOptions parseHeadlessOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace headless
