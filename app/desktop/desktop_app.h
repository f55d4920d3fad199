#pragma once
#include "app/common_options.h"
#include "app/desktop/desktop_options.h"

namespace app {

// The exit code of runDesktop when SDL could not open video: run headless instead.
inline constexpr int kNoVideo = -1;

// Opens the window and plays, or takes the screenshot, or runs the benchmark.
int runDesktop(const DesktopOptions& options, const CommonOptions& common);

}  // namespace app
