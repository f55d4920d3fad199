// The desktop's command line and whether a window can be tried: no SDL here, so that the
// game's launcher can read the whole command line without loading the window's libraries.
#include "app/desktop/desktop_options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

#include "app/common_options.h"

namespace app {

// Binds each option to a field of `o` by reference, so `o` must outlive the parse. An option that
// is not given leaves its field at the struct's default, and a value that fails its check makes
// the parse throw.
void addDesktopOptions(CLI::App& cli, DesktopOptions& o) {
  cli.add_flag("--gles", o.gles, "Use a GLES 3.0 context (as on phones) instead of OpenGL 3.3 core");
  cli.add_option("--width", o.width, "Window width in points")->check(CLI::Range(120, 8192));
  cli.add_option("--height", o.height, "Window height in points")->check(CLI::Range(120, 8192));
  // The check runs only on a value given on the command line, so the default of -1 stands although
  // it is outside the set, and typing -1 is refused.
  cli.add_option("--msaa", o.multisamples, "Samples per pixel, 0 for none (default: 4 on a GPU, none in software)")
      ->check(CLI::IsMember({0, 2, 4, 8}));
  // The leading `!` negates the flag: giving --no-vsync stores false, and leaving it out keeps
  // true.
  cli.add_flag("!--no-vsync", o.vsync, "Draw as fast as possible");
  cli.add_option("--screenshot", o.screenshot, "Render some frames, write this PNG and quit")
      ->check(nonEmptyFileName());
  cli.add_option("--frames", o.frames, "Frames to render before the screenshot, or to record after the script (--record-audio)")->check(CLI::Range(1, 100000));
  cli.add_option("--script", o.script, "Protocol commands played before the frames (screenshot or play)")
      ->check(CLI::ExistingFile);
  // Values gather in a vector in the order given. Their KEY=VALUE form is not checked here.
  cli.add_option("--store", o.storeValues,
                 "KEY=VALUE the store starts with, for screenshots and benchmarks (never the player's save)");
  cli.add_flag("!--no-ad-videos", o.adVideos, "The simulated ad network serves no videos");
  cli.add_option("--ad-ready-seconds", o.adReadySeconds, "Game seconds until the next rewarded video is ready")
      ->check(CLI::Range(0.0, 3600.0));
  cli.add_option("--ad-video-seconds", o.adVideoSeconds, "Length of a rewarded video in game seconds")
      ->check(CLI::Range(0.5, 3600.0));
  cli.add_option("--bench-warmup", o.benchWarmup, "Frames run before --bench-frames counts")
      ->check(CLI::Range(0, 100000));
  // The default of 0 cannot be typed, since the range starts at 1.
  cli.add_option("--bench-frames", o.benchFrames, "Print the frame time over this many frames and quit")
      ->check(CLI::Range(1, 1000000));
  cli.add_option("--bench-hidden", o.benchHiddenSeconds,
                 "After --bench-frames, print the CPU use of the hidden window over this many seconds")
      ->check(CLI::Range(0.0, 600.0));
  cli.add_option("--bench-minimised", o.benchMinimisedSeconds,
                 "After --bench-frames, print the CPU use of the minimised window over this many seconds")
      ->check(CLI::Range(0.0, 600.0));
  cli.add_option("--bench-covered", o.benchCoveredSeconds,
                 "After --bench-frames, print the CPU use of the window under another over this many seconds")
      ->check(CLI::Range(0.0, 600.0));
}

// Reads only the environment and connects to nothing, so true does not promise that a window will
// open.
bool displayNamed() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    // Null (unset) is tested before the first character is read, and an empty value counts as
    // unset: DISPLAY="" with WAYLAND_DISPLAY=wayland-0 still gives true, through the second name.
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace app
