/*
 * Parses the command line and chooses between a window run and a headless one. The window is tried
 * only when no option forces headless and a display is named. If runWindow answers kNoWindow,
 * control falls through to the headless runner, unless a screenshot or benchmark was asked for,
 * which ends with kExitCannotOpen instead.
 */
#include "app/game_main.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/headless/run_headless.h"
#include "app/session/game_session.h"

namespace app {

int gameMain(int argc, char** argv, const WindowRun& runWindow) {
  CLI::App cli{"Idle Grove: chop, collect, build."};
  CommonOptions common;
  DesktopOptions desktop;
  headless::HeadlessOptions runner;
  bool headlessRun = false;
  cli.add_flag("--headless", headlessRun, "Run without a window, driven by the line protocol (see README)");
  addCommonOptions(cli, common);
  addDesktopOptions(cli, desktop);
  headless::addRunnerOptions(cli, runner);  // after the desktop's: both read --script
  if (auto exitNow = parseCommandLine(cli, argc, argv, std::cout, std::cerr)) return *exitNow;

  const bool windowAsked = !desktop.screenshot.empty() || desktop.benchFrames > 0;
  // Checking a scene, reading or writing a save, or recording what a run sounds like needs
  // no window.
  if (!runner.checkScene.empty() || !common.exportSave.empty() || !common.importSave.empty() ||
      !runner.recordAudio.empty())
    headlessRun = true;
  if (!headlessRun) {
    if (displayNamed()) {
      // Resolved in a copy, so that the headless fallback below still gets the scene as it was
      // given.
      CommonOptions resolved = common;
      resolved.scene = resolveGameFile(common.scene);
      const int code = runWindow(argv, desktop, resolved);
      if (code != kNoWindow) return code;
    }
    if (windowAsked) {
      std::fprintf(stderr, "game: a screenshot or benchmark needs a display (try xvfb-run -a)\n");
      return kExitCannotOpen;
    }
    if (!common.quiet) std::fprintf(stderr, "game: no display, running without a window\n");
  }
  // The shared options were parsed into common, so the runner must take them before it starts.
  runner.takeCommon(common);
  return headless::runProcess(runner);
}

}  // namespace app
