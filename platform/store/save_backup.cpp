#include "platform/store/save_backup.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/store/atomic_file.h"
#include "platform/store/save_side_files.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

fs::path withSuffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

std::string errnoText(const char* doing, const fs::path& p) {
  return std::string(doing) + " " + p.string() + ": " + std::strerror(errno);
}

void removeWithSideFiles(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
  for (const char* side : kSaveSideFileSuffixes) fs::remove(withSuffix(p, side), ec);
}

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

std::string singleText(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    out = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return out;
}

// Copies `source` page by page into a new file at `to`, in rollback-journal mode so that
// the copy is one self-contained file, and checks it fully.
Result<void> copyDatabase(sqlite3* source, const fs::path& to) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(to.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, DbCloser> dest(raw);
  if (rc != SQLITE_OK) return fail("cannot create " + to.string() + ": " + sqlite3_errstr(rc));
  sqlite3_backup* copy = sqlite3_backup_init(dest.get(), "main", source, "main");
  if (!copy) return fail("cannot start copying: " + std::string(sqlite3_errmsg(dest.get())));
  rc = sqlite3_backup_step(copy, -1);
  const int finished = sqlite3_backup_finish(copy);
  if (rc != SQLITE_DONE) return fail("cannot copy the save: " + std::string(sqlite3_errstr(rc)));
  if (finished != SQLITE_OK) return fail("cannot copy the save: " + std::string(sqlite3_errmsg(dest.get())));
  if (std::string mode = singleText(dest.get(), "PRAGMA journal_mode=DELETE"); mode != "delete")
    return fail("cannot make the copy self-contained: " + mode);
  // What the save held in memory was checked at open; the pages on disk may have changed
  // under us since. Only a copy that is whole may replace the last good one.
  if (std::string check = singleText(dest.get(), "PRAGMA integrity_check"); check != "ok")
    return fail("the copy fails its check: " + check);
  dest.reset();  // written out before it is synced
  return {};
}

}  // namespace

fs::path backupPathOf(const fs::path& save) { return withSuffix(save, ".backup"); }

Result<void> writeBackup(sqlite3* db, const fs::path& save) {
  const fs::path backup = backupPathOf(save);
  const fs::path fresh = withSuffix(backup, ".new");
  // What a kill left of an earlier try: ours alone, since we hold the save's lock.
  removeWithSideFiles(fresh);
  Result<void> done = copyDatabase(db, fresh);
  if (done) done = syncAndRename(fresh, backup);
  if (!done) removeWithSideFiles(fresh);
  return done;
}

Result<std::optional<RestoredBackup>> copyBackupInto(const fs::path& save, const fs::path& destination) {
  const fs::path backup = backupPathOf(save);
  struct stat info {};
  if (::lstat(backup.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::optional<RestoredBackup>{};
    return fail(errnoText("cannot look at", backup));
  }
  if (!S_ISREG(info.st_mode)) return fail(backup.string() + " is not a file");
  auto bytes = readWholeFile(backup);
  if (!bytes) return fail(bytes.error());
  if (auto written = overwriteFile(destination, *bytes); !written) return fail(written.error());
  return std::optional<RestoredBackup>{RestoredBackup{backup, info.st_mtime}};
}

void emptyRestoredCopy(const fs::path& copy) {
  std::error_code ec;
  fs::resize_file(copy, 0, ec);
  for (const char* side : kSaveSideFileSuffixes) fs::remove(withSuffix(copy, side), ec);
}

}  // namespace eng
