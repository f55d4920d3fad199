#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/base/result.h"

namespace eng {

// The browser keeps files only in its IndexedDB: the save folder is mounted there (IDBFS),
// and what it held when the page was last open is read back before the game opens its
// save. `ready` is called once, after the read (asynchronous: from a later event), with
// the reason when the browser's storage could not be had; the folder then still works,
// in memory only. persistSaves() copies it back after every commit.
void mountBrowserSaveFolder(const std::filesystem::path& folder, std::function<void(Result<void>)> ready);

// Told when a copy to IndexedDB fails (its reason), and when one works again after that
// (an empty text): the commit had answered success before the copy was done, so whoever
// answers to the player hears it here.
void onSaveCopyTrouble(std::function<void(const std::string& reason)> listener);

}  // namespace eng
