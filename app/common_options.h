#pragma once
#include <filesystem>

namespace CLI {
class App;
}

namespace app {

// What every kind of run takes from the command line.
struct CommonOptions {
  std::filesystem::path scene;  // the scene file; defaultScenePath() unless given
  std::filesystem::path save;   // the save file; the user's data folder unless given
};

void addCommonOptions(CLI::App& cli, CommonOptions& options);

}  // namespace app
