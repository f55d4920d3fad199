#pragma once
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/base/result.h"

struct sqlite3;

namespace eng {

// The last good copy of a save lives beside it as "<save>.backup". It is only ever
// replaced whole: the new copy is written under a temporary name, checked, synced and
// then renamed over the old one, so a kill at any moment leaves the old backup or the
// new one, never half of either.

std::filesystem::path backupPathOf(const std::filesystem::path& save);

// Copies the open database `db` (the save at `save`, held under its lock) into a new
// backup. On failure the previous backup stays as it was.
Result<void> writeBackup(sqlite3* db, const std::filesystem::path& save);

// A backup put back in the place of its save.
struct RestoredBackup {
  std::filesystem::path backup;  // the backup file, left where it was
  std::time_t madeAt = 0;        // when that backup was written (its modification time)
};

// Puts a copy of the save's backup at `save`, which must be free (the damaged save kept
// aside); the copy is whole before it takes the name. Nothing when there is no backup.
Result<std::optional<RestoredBackup>> copyBackupInPlace(const std::filesystem::path& save);

// Removes a copy that copyBackupInPlace made and that turned out unusable, with any side
// files SQLite made beside it. The backup itself is not touched.
void removeRestoredCopy(const std::filesystem::path& save);

}  // namespace eng
