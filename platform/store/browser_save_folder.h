#pragma once
#include <filesystem>
#include <functional>

#include "platform/base/result.h"

namespace eng {

// The browser keeps files only in its IndexedDB: the save folder is mounted there (IDBFS),
// and what it held when the page was last open is read back before the game opens its
// save. `ready` is called once, after the read (asynchronous: from a later event), with
// the reason when the browser's storage could not be had; the folder then still works,
// in memory only. persistSaves() copies it back after every commit.
void mountBrowserSaveFolder(const std::filesystem::path& folder, std::function<void(Result<void>)> ready);

}  // namespace eng
