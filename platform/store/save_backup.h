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

// Writes a copy of the save's backup into `destination`, a file of the caller's in the
// save's folder whose contents it replaces, synced; on failure `destination` is left
// empty. Nothing when there is no backup.
Result<std::optional<RestoredBackup>> copyBackupInto(const std::filesystem::path& save,
                                                     const std::filesystem::path& destination);

// Empties a copy that copyBackupInto made and that turned out unusable, and removes any
// side files SQLite made beside it. The file itself stays (its name is held by the
// caller's lock); the backup is not touched.
void emptyRestoredCopy(const std::filesystem::path& copy);

}  // namespace eng
