/*
 * Chooses one job from the options and turns its outcome into an exit code. The scene check, the
 * save transfer, the bot and the protocol session are tested in that order, so the first that
 * applies wins. The command-line entry parses and passes on to the one that binds the standard
 * streams, and both end in the stream version, which does the work.
 */
#include "app/headless/run_headless.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>

#include "app/headless/bot/run_bot.h"
#include "app/protocol/protocol.h"
#include "app/session/game_registration.h"
#include "app/session/save_transfer.h"
#include "platform/content/scene_check.h"

namespace headless {

int runHeadless(const HeadlessOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
                const RegisterTypes& extraTypes) {
  if (!options.checkScene.empty()) {
    eng::TypeRegistry registry;
    app::registerAllTypes(registry);
    if (extraTypes) extraTypes(registry);
    return eng::checkSceneFile(app::resolveGameFile(options.checkScene).string(), registry, out, err);
  }

  if (!options.exportSave.empty() || !options.importSave.empty())
    return app::runSaveTransfer({options.save, options.exportSave, options.importSave, options.quiet}, err);

  if (options.bot && !options.recordAudio.empty()) {
    err << "--record-audio records a script's run, not the bot's\n";
    return app::kExitBadCommandLine;
  }
  if (options.bot) return runBot(options, out, err, extraTypes);

  // Stays unopened without a script, and `in` is read instead. An unreadable script ends the run
  // before a game is opened.
  std::ifstream script;
  if (!options.script.empty()) {
    script.open(options.script);
    if (!script) {
      err << "cannot read the script " << options.script << "\n";
      return app::kExitBadCommandLine;
    }
  }
  const std::unique_ptr<HeadlessGame> game = HeadlessGame::openForRun(options, err, extraTypes);
  if (!game) return app::kExitCannotOpen;
  protocol::Protocol driver = game->driver();
  protocol::runProtocol(driver, options.script.empty() ? in : script, out);
  // A failed save returns here, before any recording is written.
  if (driver.endedUnsaved()) {
    err << "the save could not be written: it holds less than the game answered\n";
    return app::kExitCannotOpen;
  }
  if (AudioTape* tape = game->tape()) {
    // These frames follow the script's last command and belong to the recording. The clamp matters
    // because a negative count, cast to unsigned, would become an enormous one.
    driver.runFrames(uint64_t(std::max(options.frames, 0)));
    if (auto written = tape->write(options.recordAudio); !written) {
      err << "record-audio: " << written.error() << "\n";
      return app::kExitCannotOpen;
    }
    if (!options.quiet)
      err << "record-audio: " << options.recordAudio << ", " << tape->seconds() << " s at " << AudioTape::kSampleRate
          << " Hz\n";
  }
  return 0;
}

int runProcess(const HeadlessOptions& options, const RegisterTypes& extraTypes) {
  // A driver that goes away closes our standard output: end as a quit, not by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  return runHeadless(options, std::cin, std::cout, std::cerr, extraTypes);
}

int runHeadless(int argc, char** argv, const RegisterTypes& extraTypes) {
  ParsedOptions parsed = parseHeadlessOptions(argc, argv, std::cout, std::cerr);
  // Tests whether a code is present, not its value, so a code of 0 also ends the run here.
  if (parsed.exitCode) return *parsed.exitCode;
  return runProcess(parsed.options, extraTypes);
}

}  // namespace headless
