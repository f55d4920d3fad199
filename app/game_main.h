#pragma once
#include <functional>

#include "app/common_options.h"
#include "app/desktop/desktop_options.h"

namespace app {

// A window run's answer when no window could be had: the game runs without one instead.
inline constexpr int kNoWindow = -1;

// Plays in a window; returns the exit code, or kNoWindow.
using WindowRun = std::function<int(char** argv, const DesktopOptions&, const CommonOptions&)>;

// The game's command line: the window when there is a display, else (or with --headless)
// the run without one. Both executables share it: `game` hands a window run over to
// `game-window`, so that a headless run never loads the window's libraries.
int gameMain(int argc, char** argv, const WindowRun& runWindow);

}  // namespace app
