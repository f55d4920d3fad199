#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace eng {

// Files that are replaced whole or not at all: written under another name in the same
// folder, synced, then renamed over the target, and the folder synced so that the rename
// survives a loss of power too. A kill at any moment leaves the old file or the new one.

// Makes the finished file `from` the file `to`.
Result<void> syncAndRename(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes `bytes` as the new content of `to` (made when missing, private to the user);
// the temporary file is removed again when anything fails.
Result<void> replaceFileAtomically(const std::filesystem::path& to, std::string_view bytes);

// Writes `bytes` as the whole content of the existing file `file`, in place and synced: it
// stays the same file (a lock held on it stays held). Left empty when anything fails, so
// that half of the content never passes for all of it.
Result<void> overwriteFile(const std::filesystem::path& file, std::string_view bytes);

// The whole content of a file.
Result<std::string> readWholeFile(const std::filesystem::path& from);

}  // namespace eng
