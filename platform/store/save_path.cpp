/*
 * Works out where the save lives and makes its folder. An override is taken as given; otherwise
 * the path is built from the data home, the app folder and the save's name. Inputs come in as a
 * plain struct, so resolving reads no environment itself.
 */
#include "platform/store/save_path.h"

#include <cstdlib>
#include <system_error>

namespace eng {
namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one both come out as empty text, which resolveSavePath() treats
// as not given.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

SavePathInputs savePathInputsFromEnvironment() {
  SavePathInputs inputs;
  inputs.xdgDataHome = environment("XDG_DATA_HOME");
  inputs.home = environment("HOME");
  return inputs;
}

SavePathResult resolveSavePath(const SavePathInputs& inputs) {
  fs::path file;
  bool appFolder = false;
  if (!inputs.overridePath.empty()) {
    file = inputs.overridePath;
    // "newdir/" names a folder: refused before any folder is made for it.
    const fs::path name = file.filename();
    if (name.empty() || name == "." || name == "..")
      return fail("the save '" + file.string() + "' names a folder, not a file");
  } else {
    fs::path dataHome;
    // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
    if (!inputs.xdgDataHome.empty() && fs::path(inputs.xdgDataHome).is_absolute())
      dataHome = inputs.xdgDataHome;
    else if (!inputs.home.empty())
      dataHome = fs::path(inputs.home) / ".local" / "share";
    else
      return fail("no save folder: neither XDG_DATA_HOME nor HOME is set");
    // The app folder must be one plain name: "a/b" has a parent path and is refused.
    if (inputs.appFolder.empty() || fs::path(inputs.appFolder).has_parent_path())
      return fail("bad app folder name '" + inputs.appFolder + "'");
    file = dataHome / inputs.appFolder / kSaveFileName;
    appFolder = true;
  }

  fs::path folder = file.parent_path();
  if (folder.empty()) return file;  // a bare file name: the working folder
  std::error_code ec;
  // Answers false when the folder already stood there, so the permissions below are set only on an
  // app folder made just now, never on one the user has arranged or on an override's folder.
  bool created = fs::create_directories(folder, ec);
  if (ec) return fail("cannot create the save folder " + folder.string() + ": " + ec.message());
  if (!fs::is_directory(folder, ec)) return fail("the save folder " + folder.string() + " is not a folder");
  if (created && appFolder) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  return file;
}

}  // namespace eng
