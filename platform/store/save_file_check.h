#pragma once
#include <filesystem>
#include <string>

#include "platform/base/result.h"

namespace eng {

// The file a save's path leads to, or why nothing there may be used as a save.
using SaveFileCheck = Result<std::filesystem::path>;

// Looks at what stands at a save's path before anything is opened, made or moved. Only a
// regular file (or nothing yet) is ever a save: a folder, a FIFO, a socket or a device is
// an error that leaves it as it is, and so is a side file (-wal, -shm, -journal) that is
// not a file the game may read and write, and a folder the game may not write in.
//
// A symbolic link is followed: the save is the file it leads to (as SQLite, which keeps
// the side files beside that file, sees it), and what is checked, locked and kept aside
// is that file. A link that leads nowhere is an error rather than a new save made at the
// far end of it.
SaveFileCheck checkSaveFile(const std::filesystem::path& path);

// Words an errno from opening `file` for reading and writing: permission and read-only
// errors say that the file is not damaged and left as it is.
std::string openErrorText(const std::filesystem::path& file, int error);

}  // namespace eng
