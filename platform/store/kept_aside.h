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
KeepAsideResult keepAside(const std::filesystem::path& file, std::time_t now);

}  // namespace eng
