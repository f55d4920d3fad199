// The game in a browser page: the desktop's window run, driven by the browser's frames
// instead of a loop of its own, its save folder kept in the browser's IndexedDB.
#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/desktop/desktop_app.h"
#include "app/protocol/json_writer.h"
#include "app/protocol/live_commands.h"
#include "app/session/game_session.h"
#include "app/web/page_options.h"
#include "platform/store/browser_save_folder.h"
#include "platform/store/save_path.h"

namespace {

// The page's one game, alive from its start to the page's end.
struct Page {
  app::PageOptions options;
  int framesLeft = 0;  // of options.framesThenHold
  std::unique_ptr<app::DesktopRun> run;
  std::unique_ptr<protocol::LiveCommands> commands;
  std::string answer;  // the last command's, read by the page before the next
};

Page& page() {
  static Page p;
  return p;
}

// What the loading line says: the game's start, or why there is none.
EM_JS(void, tellPage, (int ready, const char* text), {
  if (Module.gameStatus) Module.gameStatus(!!ready, UTF8ToString(text));
});

// The browser stops showing frames the moment the page is hidden, and may close it with
// no frame after: those events are acted on as they come, not at the next frame.
int actAtOnce(void*, SDL_Event* e) {
  Page& p = page();
  if (!p.run) return 1;
  if (e->type == SDL_WINDOWEVENT &&
      (e->window.event == SDL_WINDOWEVENT_HIDDEN || e->window.event == SDL_WINDOWEVENT_SHOWN)) {
    p.run->handleNow(*e);  // pauses (and saves) or resumes, as a desktop window's does
    return 0;
  }
  if (e->type == SDL_APP_TERMINATING) {
    // The page is going (or into the browser's cache, to come back as it was): save, but
    // do not end the run.
    (void)p.run->lastSave();
    return 0;
  }
  return 1;
}

// Said to the page once a picture of a given moment stands.
EM_JS(void, tellPageHeld, (), { window.gameHeld = true; });

void turn(void*) {
  Page& p = page();
  if (p.options.framesThenHold == 0) {
    p.run->turn();
    return;
  }
  p.run->fixedTurn();
  if (--p.framesLeft > 0) return;
  emscripten_cancel_main_loop();  // the browser keeps showing the last frame
  tellPageHeld();
}

void startGame(eng::Result<void> storage) {
  if (!storage)
    std::fprintf(stderr, "game: %s; the progress of this page will not outlive it\n", storage.error().c_str());
  if (!app::startSdl(/*withAudio=*/true, /*quiet=*/false)) {
    tellPage(0, "This browser gives the page no WebGL 2.");
    return;
  }
  app::DesktopOptions desktop;
  desktop.gles = true;  // WebGL 2 is GLES 3.0
  app::CommonOptions common;
  common.scene = app::resolveGameFile(app::kMainScenePath);
  Page& p = page();
  const bool givenState = !p.options.storeValues.empty();
  auto run = app::DesktopRun::open(desktop, common, p.options.storeValues, /*memorySave=*/givenState);
  if (!run) {
    std::fprintf(stderr, "game: %s\n", run.error().c_str());
    tellPage(0, ("The game could not start: " + run.error()).c_str());
    return;
  }
  p.run = std::move(*run);
  p.framesLeft = p.options.framesThenHold;
  p.commands = std::make_unique<protocol::LiveCommands>(p.run->session());
  eng::onSaveCopyTrouble([](const std::string& reason) {
    eng::Log& log = page().run->session().log();
    if (reason.empty())
      log.info("the save reaches the browser's storage again");
    else
      log.error("save: " + reason + "; what was played since is lost if the page closes now");
  });
  SDL_SetEventFilter(actAtOnce, nullptr);
  tellPage(1, "");
  // 0: at the browser's own frame rate (requestAnimationFrame), which also stops while
  // the page is hidden.
  emscripten_set_main_loop_arg(turn, nullptr, 0, false);
}

}  // namespace

// The headless protocol against the live game, for the page's console and its tests
// (window.gameCommand): one answer line, or "" for a blank line or a comment.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gameCommand(const char* line) {
  Page& p = page();
  if (!p.commands) {
    p.answer = protocol::jsonError("the game has not started");
    return p.answer.c_str();
  }
  try {
    p.answer = p.commands->answer(line ? line : "").value_or("");
  } catch (const std::exception& e) {
    p.answer = protocol::jsonError(e.what());
  }
  return p.answer.c_str();
}

int main(int argc, char** argv) {
  auto options = app::parsePageOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "game: the page's address: %s\n", options.error().c_str());
    tellPage(0, ("The page's address asks for something the game cannot do: " + options.error()).c_str());
    return 0;
  }
  page().options = *options;
  // A given game state plays on a save in memory: the browser's storage is not needed.
  if (!page().options.storeValues.empty()) {
    startGame({});
    return 0;
  }
  // The save's folder, as the game will find it (HOME is the browser's own), goes on
  // IndexedDB and is read back before the game opens the save.
  auto save = eng::resolveSavePath(eng::savePathInputsFromEnvironment());
  if (!save) {
    startGame(eng::fail("save: " + save.error()));
    return 0;
  }
  eng::mountBrowserSaveFolder(save->parent_path(), startGame);
  return 0;  // the runtime stays: the game starts when the browser has read the folder
}
