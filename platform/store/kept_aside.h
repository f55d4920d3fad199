#pragma once
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/base/result.h"

namespace eng {

// Where the file now is; on success the original path is free.
using KeepAsideResult = Result<std::filesystem::path>;

// Moves a save file that cannot be used out of the way, together with its SQLite side
// files (-wal, -shm, -journal), to "<name>.damaged-YYYYMMDD-HHMMSS" (UTC of `now`), or
// "...-2", "...-3" when that name is taken. Never overwrites, never deletes: a stale
// -wal left beside a fresh save would be replayed into it, so the move fails as a whole
// rather than leave one behind.
//
// With a `replacement` (a file in the same folder), that file takes the name in the same
// step as the damaged one leaves it, so that the name never stands empty for another copy
// of the game to make a save of its own there.
KeepAsideResult keepAside(const std::filesystem::path& file, std::time_t now,
                          const std::filesystem::path& replacement = {});

}  // namespace eng
