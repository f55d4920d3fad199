// The game's executable: the desktop window when there is a display, else (or with
// --headless) the run without a window.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/common_options.h"
#include "app/desktop/desktop_app.h"
#include "app/headless/run_headless.h"
#include "app/session/game_session.h"

namespace app {

void addCommonOptions(CLI::App& cli, CommonOptions& options) {
  options.scene = defaultScenePath();
  cli.add_option("--scene", options.scene, "Scene file to play")->capture_default_str();
  cli.add_option("--save", options.save, "Save file (default: the user's data folder)");
}

}  // namespace app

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
  CLI11_PARSE(cli, argc, argv);

  const bool windowAsked = !desktop.screenshot.empty() || desktop.benchFrames > 0;
  if (!runner.checkScene.empty()) headlessRun = true;  // checking a scene needs no window
  if (!headlessRun) {
    if (app::displayNamed()) {
      const int code = app::runDesktop(desktop, common);
      if (code != app::kNoVideo) return code;
    }
    if (windowAsked) {
      std::fprintf(stderr, "game: a screenshot or benchmark needs a display (try xvfb-run -a)\n");
      return 1;
    }
    std::fprintf(stderr, "game: no display, running without a window\n");
  }
  runner.scene = common.scene.string();
  runner.save = common.save.string();
  return headless::runProcess(runner);
}
