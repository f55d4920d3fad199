#pragma once
#include "app/common_options.h"

namespace CLI {
class App;
}

namespace app {

// A run without a window. The headless runner (app/headless) provides these; the
// desktop shell only dispatches to them.
struct HeadlessOptions {
  double seconds = 5;  // game time to run, at fixed 1/60 s frames
};

void addHeadlessOptions(CLI::App& cli, HeadlessOptions& options);

// The process exit code.
int runHeadless(const HeadlessOptions& options, const CommonOptions& common);

}  // namespace app
