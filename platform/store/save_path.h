#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace eng {

inline constexpr std::string_view kAppFolderName = "idle-grove";
inline constexpr std::string_view kSaveFileName = "save.db";

// What decides where the save lives. The shell fills it from the command line and the
// process environment (savePathInputsFromEnvironment); tests fill it by hand.
struct SavePathInputs {
  std::filesystem::path overridePath;  // from the command line; wins when set
  std::string xdgDataHome;             // $XDG_DATA_HOME; ignored unless absolute
  std::string home;                    // $HOME
  std::string appFolder = std::string(kAppFolderName);
};

// The save file's path, or why there is no usable folder for it.
using SavePathResult = Result<std::filesystem::path>;

SavePathInputs savePathInputsFromEnvironment();

// overridePath, else $XDG_DATA_HOME/<app>/save.db, else $HOME/.local/share/<app>/save.db.
// Creates the folder that will hold the file (a new app folder is private to the user);
// an override that names a folder ("saves/", "..") is an error, and nothing is made.
SavePathResult resolveSavePath(const SavePathInputs& inputs);

}  // namespace eng
