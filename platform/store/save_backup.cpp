#include "platform/store/save_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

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
  for (const char* side : kSideFiles) fs::remove(withSuffix(p, side), ec);
}

// fsync of a file or, opened read-only, of a folder (which makes a rename in it durable).
Result<void> syncPath(const fs::path& p, bool folder) {
  const int fd = ::open(p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return fail(errnoText("cannot open", p));
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  errno = err;
  if (rc != 0) return fail(errnoText("cannot sync", p));
  return {};
}

fs::path folderOf(const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); }

// Renames a finished temporary file over `to` and makes that last.
Result<void> commitRename(const fs::path& from, const fs::path& to) {
  if (auto synced = syncPath(from, false); !synced) return synced;
  if (::rename(from.c_str(), to.c_str()) != 0) return fail(errnoText("cannot rename to", to));
  return syncPath(folderOf(to), true);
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

Result<void> writeWholeFile(const fs::path& to, const std::string& bytes) {
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(errnoText("cannot create", to));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      ::close(fd);
      errno = err;
      return fail(errnoText("cannot write", to));
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return fail(errnoText("cannot write", to));
  return {};
}

Result<std::string> readWholeFile(const fs::path& from) {
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errnoText("cannot open", from));
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      errno = err;
      return fail(errnoText("cannot read", from));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace

fs::path backupPathOf(const fs::path& save) { return withSuffix(save, ".backup"); }

Result<void> writeBackup(sqlite3* db, const fs::path& save) {
  const fs::path backup = backupPathOf(save);
  const fs::path fresh = withSuffix(backup, ".new");
  // What a kill left of an earlier try: ours alone, since we hold the save's lock.
  removeWithSideFiles(fresh);
  Result<void> done = copyDatabase(db, fresh);
  if (done) done = commitRename(fresh, backup);
  if (!done) removeWithSideFiles(fresh);
  return done;
}

Result<std::optional<RestoredBackup>> copyBackupInPlace(const fs::path& save) {
  const fs::path backup = backupPathOf(save);
  struct stat info {};
  if (::lstat(backup.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::optional<RestoredBackup>{};
    return fail(errnoText("cannot look at", backup));
  }
  if (!S_ISREG(info.st_mode)) return fail(backup.string() + " is not a file");
  auto bytes = readWholeFile(backup);
  if (!bytes) return fail(bytes.error());
  const fs::path copy = withSuffix(save, ".restoring");
  removeWithSideFiles(copy);
  Result<void> written = writeWholeFile(copy, *bytes);
  if (written) written = commitRename(copy, save);
  if (!written) {
    removeWithSideFiles(copy);
    return fail(written.error());
  }
  return std::optional<RestoredBackup>{RestoredBackup{backup, info.st_mtime}};
}

void removeRestoredCopy(const fs::path& save) { removeWithSideFiles(save); }

}  // namespace eng
