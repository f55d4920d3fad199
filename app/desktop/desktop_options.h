#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

struct DesktopOptions {
  bool gles = false;  // a GLES 3.0 context instead of OpenGL 3.3 core
  int width = 540;    // window points
  int height = 960;
  int multisamples = -1;  // -1: 4 on a GPU, none on a software rasteriser
  bool vsync = true;
  std::filesystem::path screenshot;  // render `frames` frames, write this PNG, quit
  int frames = 60;
  std::filesystem::path script;      // protocol commands played before the frames
  std::vector<std::string> storeValues;  // KEY=VALUE the memory store starts with
  int benchFrames = 0;               // print frame-time figures over this many frames, quit
  int benchWarmup = 120;             // frames run first (2 s: past the loading screen)
  double benchHiddenSeconds = 0;     // and the CPU use of the hidden window over this long
  double benchMinimisedSeconds = 0;  // ... of the minimised window (a window manager minimises it)
  double benchCoveredSeconds = 0;    // ... of the window under another one
  bool adVideos = true;              // the simulated ad network serves rewarded videos
  double adReadySeconds = 5;         // from the start and after each video
  double adVideoSeconds = 15;
};

void addDesktopOptions(CLI::App& cli, DesktopOptions& options);

// Whether a window can be tried at all: DISPLAY or WAYLAND_DISPLAY is set.
bool displayNamed();

}  // namespace app
