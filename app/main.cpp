// The game's executable: the desktop window when there is a display, else (or with
// --headless) the run without a window.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/common_options.h"
#include "app/desktop/desktop_app.h"
#include "app/headless/run_headless.h"
#include "app/session/game_session.h"

int main(int argc, char** argv) {
  CLI::App cli{"Idle Grove: chop, collect, build."};
  app::CommonOptions common;
  app::DesktopOptions desktop;
  headless::HeadlessOptions runner;
  bool headlessRun = false;
  cli.add_flag("--headless", headlessRun, "Run without a window, driven by the line protocol (see README)");
  app::addCommonOptions(cli, common);
  app::addDesktopOptions(cli, desktop);
  headless::addRunnerOptions(cli, runner);  // after the desktop's: both read --script
  if (auto exitNow = app::parseCommandLine(cli, argc, argv, std::cout, std::cerr)) return *exitNow;

  const bool windowAsked = !desktop.screenshot.empty() || desktop.benchFrames > 0;
  if (!runner.checkScene.empty()) headlessRun = true;  // checking a scene needs no window
  if (!headlessRun) {
    if (app::displayNamed()) {
      app::CommonOptions resolved = common;
      resolved.scene = app::resolveGameFile(common.scene);
      const int code = app::runDesktop(desktop, resolved);
      if (code != app::kNoVideo) return code;
    }
    if (windowAsked) {
      std::fprintf(stderr, "game: a screenshot or benchmark needs a display (try xvfb-run -a)\n");
      return app::kExitCannotOpen;
    }
    if (!common.quiet) std::fprintf(stderr, "game: no display, running without a window\n");
  }
  runner.takeCommon(common);
  return headless::runProcess(runner);
}
