// game-window: the game in a window, started by `game` when there is a display (or run
// directly). Without video it runs without a window, as `game` does.
#include "app/desktop/desktop_app.h"
#include "app/game_main.h"

int main(int argc, char** argv) {
  return app::gameMain(argc, argv, [](char**, const app::DesktopOptions& desktop, const app::CommonOptions& common) {
    const int code = app::runDesktop(desktop, common);
    return code == app::kNoVideo ? app::kNoWindow : code;
  });
}
