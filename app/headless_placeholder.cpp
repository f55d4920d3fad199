// The minimal run without a window, until the headless runner with its line protocol
// replaces this file: plays the scene for a while at fixed frames and prints one line.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/headless_entry.h"
#include "app/script_input.h"
#include "app/session/game_session.h"

namespace app {

void addHeadlessOptions(CLI::App& cli, HeadlessOptions& options) {
  cli.add_option("--seconds", options.seconds, "Game time a run without a window plays, in seconds")
      ->check(CLI::Range(0.0, 86400.0));
}

int runHeadless(const HeadlessOptions& options, const CommonOptions& common) {
  SessionOptions s;
  s.scenePath = common.scene;
  s.saveMode = common.save.empty() ? SaveMode::Memory : SaveMode::File;
  s.savePath = common.save;
  auto opened = GameSession::open(s);
  if (!opened) {
    std::fprintf(stderr, "game: %s\n", opened.error.c_str());
    return 1;
  }
  GameSession& session = *opened.session;
  session.loop().runForSeconds(options.seconds, 60);
  const auto& clock = session.scene().clock();
  std::printf("headless: scene %s, %llu frames, %.2f s game time, %llu physics steps, %zu objects\n",
              session.sceneName().c_str(), static_cast<unsigned long long>(clock.frameCount()), clock.seconds(),
              static_cast<unsigned long long>(clock.physicsSteps()), session.scene().objectCount());
  return 0;
}

ScriptOpenResult openScriptInput(const std::filesystem::path& file, GameSession& /*session*/) {
  return {nullptr, "cannot play " + file.string() + ": scripted input comes with the headless runner, not built yet"};
}

}  // namespace app
