#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/base/utc_text.h"
#include "platform/services/log_text.h"
#include "platform/store/kept_aside.h"
#include "platform/store/save_file_check.h"
#include "platform/store/save_file_lock.h"
#include "platform/store/save_persistence.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// `value` has no declared type, so SQLite keeps exactly what is bound (a REAL -0.0 stays
// REAL). SQLite turns a bound NaN into NULL; a float read back as NULL is NaN.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Why a connection could not be made ready; rc is an SQLite result code.
struct Problem {
  int rc = SQLITE_OK;
  std::string message;
  bool fileIsFine = false;  // the trouble lies elsewhere: never keep such a file aside
  explicit operator bool() const { return rc != SQLITE_OK; }
};

// Conditions of the moment, not of the file: the save itself may be perfectly good.
bool isTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT: return true;
    default: return false;
  }
}

// The game may not use the file as it is, which says nothing of what it holds: a file or
// folder it may not open (permissions, a read-only file system, a side file in the way).
bool isAccessProblem(int rc) {
  switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: return true;
    default: return false;
  }
}

Problem failed(sqlite3* db, int rc, std::string_view doing) {
  std::string message(doing);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {rc, std::move(message)};
}

Problem exec(sqlite3* db, const char* sql, std::string_view doing) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? Problem{} : failed(db, rc, doing);
}

// Runs a statement answering one text row, such as a pragma.
Problem queryText(sqlite3* db, const char* sql, std::string& out, std::string_view doing) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtPtr stmt(raw);
  if (rc != SQLITE_OK) return failed(db, rc, doing);
  rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return failed(db, rc, doing);
  const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
  out = text ? reinterpret_cast<const char*>(text) : "";
  return {};
}

// Our save holds the settings table and nothing else (an empty database is a new save).
// Anything else is some other program's database, which we must not change.
Problem checkSchema(sqlite3* db) {
  std::string others;
  // Indexes of the settings table and SQLite's own tables (sqlite_stat1, ...) do not count.
  constexpr const char* kOthers =
      "SELECT count(*) FROM sqlite_schema WHERE tbl_name <> 'settings' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
  if (auto p = queryText(db, kOthers, others, "cannot read")) return p;
  if (others != "0") return {SQLITE_NOTADB, "is not a save of this game: it holds other tables"};
  std::string ours;
  if (auto p = queryText(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'settings'", ours, "cannot read"))
    return p;
  if (ours == "0") return {};
  // Preparing runs nothing but needs our columns and our key for the upsert.
  for (const char* sql : {kSelectAll, kUpsert}) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return {SQLITE_NOTADB, std::string("is not a save of this game: ") + sqlite3_errmsg(db)};
  }
  return {};
}

// Opens `path` and makes it a checked, locked, WAL-mode save with our table.
Problem connect(const fs::path& path, const SqliteStoreOptions& options, DbPtr& out) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) return failed(db.get(), rc, "cannot open");
  sqlite3_extended_result_codes(db.get(), 1);
  // Closing would fold a WAL into the file and remove it: not while the file may be damaged
  // and about to be kept aside as it was found.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db.get(), options.busyTimeoutMs);

  // Set before the first read: the lock is then kept until close, and WAL needs no
  // shared-memory file.
  if (auto p = exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", "cannot lock")) return p;
  // Checked before anything writes, so a damaged file is kept aside as it was found.
  // sqlite3_open_v2 accepts any file; the first read is what finds out. The full check,
  // not quick_check: keys out of order pass the quick one and would read as missing.
  std::string check;
  if (auto p = queryText(db.get(), "PRAGMA integrity_check(1)", check, "cannot read")) return p;
  if (check != "ok") return {SQLITE_CORRUPT, "fails its check: " + check};
  if (auto p = checkSchema(db.get())) return p;

  std::string mode;
  if (auto p = queryText(db.get(), "PRAGMA journal_mode=WAL", mode, "cannot switch to WAL")) return p;
  if (mode != "wal") return {SQLITE_ERROR, "cannot switch to WAL: journal mode stays " + mode, true};
  if (auto p = exec(db.get(), "PRAGMA synchronous=NORMAL", "cannot set synchronous")) return p;
  const std::string checkpointPages = "PRAGMA wal_autocheckpoint=" + std::to_string(journalPagesBetweenCheckpoints());
  if (auto p = exec(db.get(), checkpointPages.c_str(), "cannot set the checkpoint interval")) return p;
  // Takes the write lock now, so a second copy of the game fails here rather than later.
  if (auto p = exec(db.get(), "BEGIN EXCLUSIVE; COMMIT", "cannot lock")) return p;
  if (auto p = exec(db.get(), kSchema, "cannot create the settings table")) return p;
  out = std::move(db);
  return {};
}

bool sameStored(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* i = std::get_if<int32_t>(&a)) return *i == std::get<int32_t>(b);
  return std::bit_cast<uint32_t>(std::get<float>(a)) == std::bit_cast<uint32_t>(std::get<float>(b));
}

// One stored row as a value; empty when the row does not hold what its type says.
std::optional<StoreValue> readRow(sqlite3_stmt* row) {
  const unsigned char* typeText = sqlite3_column_text(row, 1);
  if (!typeText) return std::nullopt;
  std::string_view type(reinterpret_cast<const char*>(typeText));
  int storage = sqlite3_column_type(row, 2);
  if (type == "int") {
    if (storage != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return StoreValue{static_cast<int32_t>(v)};
  }
  if (type == "float") {
    if (storage == SQLITE_NULL) return StoreValue{std::numeric_limits<float>::quiet_NaN()};
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
    double v = sqlite3_column_double(row, 2);
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return std::nullopt;
    return StoreValue{static_cast<float>(v)};
  }
  return std::nullopt;
}

}  // namespace

struct SqliteStoreOpener {
  // Reads every row into the store. A row that does not hold what its type says is left
  // out (and logged): the key reads as absent until the game writes it again.
  static Problem load(SqliteStore& store) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(store.db_, kSelectAll, -1, &raw, nullptr);
    StmtPtr select(raw);
    if (rc != SQLITE_OK) return failed(store.db_, rc, "cannot read");
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
      if (!key) {
        store.log_.warn("save " + store.path_.string() + ": a row without a key is ignored");
        continue;
      }
      std::string keyText(key, static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
      if (auto value = readRow(select.get()))
        store.slots_.emplace(std::move(keyText), SqliteStore::Slot{*value, false});
      else
        store.log_.warn("save " + store.path_.string() + ": key " + quotedForLog(keyText) +
                        " holds an unreadable value; it reads as absent");
    }
    if (rc != SQLITE_DONE) return failed(store.db_, rc, "cannot read");
    return {};
  }

  static Problem prepare(SqliteStore& store) {
    struct Entry {
      sqlite3_stmt** stmt;
      const char* sql;
    } entries[] = {{&store.begin_, "BEGIN"}, {&store.upsert_, kUpsert}, {&store.commit_, "COMMIT"}};
    for (auto& e : entries) {
      int rc = sqlite3_prepare_v3(store.db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
      if (rc != SQLITE_OK) {
        Problem p = failed(store.db_, rc, "cannot prepare");
        p.fileIsFine = true;  // the schema was checked on connecting
        return p;
      }
    }
    return {};
  }

  // A ready store on `path`, or the problem that stopped it.
  static Problem tryOpen(const fs::path& path, Log& log, const SqliteStoreOptions& options,
                         std::unique_ptr<SqliteStore>& out) {
    DbPtr db;
    if (auto p = connect(path, options, db)) return p;
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, log, db.release(), options));
    if (auto p = load(*store)) return p;
    if (auto p = prepare(*store)) return p;
    // A good save: closing folds the WAL back into the file again.
    sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out = std::move(store);
    return {};
  }

  // Into the fresh file that is to take a damaged save's place, a copy of its backup;
  // nothing when there is none or it cannot be copied.
  static std::optional<RestoredBackup> copyBackup(const fs::path& path, const fs::path& fresh, Log& log) {
    auto copied = copyBackupInto(path, fresh);
    if (!copied) {
      log.error("cannot restore the backup of " + path.string() + ": " + copied.error());
      return std::nullopt;
    }
    return *copied;
  }

  // The copy of the backup, now in the damaged save's place, opened; nothing when it is no
  // good either, in which case the backup is kept aside in turn and the copy emptied for
  // a new save.
  static std::optional<RestoredBackup> openBackup(const fs::path& path, Log& log, const SqliteStoreOptions& options,
                                                  std::time_t now, const RestoredBackup& restored,
                                                  std::unique_ptr<SqliteStore>& out) {
    Problem problem = tryOpen(path, log, options, out);
    if (!problem) {
      log.warn("save " + path.string() + ": restored from its backup of " + utcText(restored.madeAt, "%Y-%m-%d %H:%M:%S UTC") + " (" +
               std::to_string(out->slots_.size()) + " keys)");
      return restored;
    }
    out.reset();
    emptyRestoredCopy(path);  // our own copy of the backup, which stays as it is
    const std::string backup = restored.backup.string();
    if (problem.fileIsFine || isTransient(problem.rc) || isAccessProblem(problem.rc)) {
      log.error("cannot use the backup " + backup + ": " + problem.message);
      return std::nullopt;
    }
    KeepAsideResult aside = keepAside(restored.backup, now);
    if (aside)
      log.error("the backup " + backup + " could not be used either (" + problem.message + "); kept it as " +
                aside->string());
    else
      log.error("the backup " + backup + " could not be used either (" + problem.message + "), and " + aside.error());
    return std::nullopt;
  }
};

SqliteStoreResult SqliteStore::open(const fs::path& path, Log& log, const SqliteStoreOptions& options) {
  SaveFileCheck file = checkSaveFile(path);
  if (!file) return fail(file.error());
  // Nothing is decided about the file before it is ours.
  SaveFileLockResult lock = SaveFileLock::acquire(*file, options.busyTimeoutMs);
  if (!lock) return fail(lock.error());

  std::unique_ptr<SqliteStore> store;
  Problem problem = SqliteStoreOpener::tryOpen(*file, log, options, store);
  if (!problem) {
    store->lock_.emplace(std::move(*lock));
    log.info("save " + file->string() + ": " + std::to_string(store->slots_.size()) + " keys");
    return store;
  }
  if ((problem.rc & 0xff) == SQLITE_BUSY)
    return fail("the save " + file->string() + " is in use by another program");
  if (lock->created() || problem.fileIsFine || isTransient(problem.rc) || isAccessProblem(problem.rc))
    return fail("cannot use the save " + file->string() + " (it is left as it is): " + problem.message);
  if (!options.repairDamage)
    return fail("the save " + file->string() + " is damaged (" + problem.message + "); it was left as it is");

  // The fresh save (the backup's copy, or empty) takes the damaged one's name in the same
  // step as it leaves, locked already: a copy of the game started meanwhile finds it in
  // use rather than a name free to take.
  SaveFileLockResult fresh = SaveFileLock::createBeside(*file);
  if (!fresh)
    return fail("the save " + file->string() + " could not be used (" + problem.message + "), and " + fresh.error());
  std::optional<RestoredBackup> restored;
  if (options.keepBackup) restored = SqliteStoreOpener::copyBackup(*file, fresh->madeAt(), log);
  std::time_t now = options.wallClock ? options.wallClock() : std::time(nullptr);
  KeepAsideResult aside = keepAside(*file, now, fresh->madeAt());
  if (!aside) {
    std::error_code ec;
    fs::remove(fresh->madeAt(), ec);
    std::string message = "the save " + file->string() + " could not be used (" + problem.message + "), and " +
                          aside.error();
    log.error(message);
    return fail(message);
  }
  *lock = std::move(*fresh);
  log.error("the save " + file->string() + " could not be used (" + problem.message + "); kept it as " +
            aside->string());

  if (restored) restored = SqliteStoreOpener::openBackup(*file, log, options, now, *restored, store);
  if (!store) {
    Problem started = SqliteStoreOpener::tryOpen(*file, log, options, store);
    if (started) return fail("cannot start a new save at " + file->string() + ": " + started.message);
    log.info("save " + file->string() + ": started a new save");
  }
  store->lock_.emplace(std::move(*lock));
  store->restoredBackup_ = restored;
  store->keptAsidePath_ = *aside;
  store->damageReason_ = problem.message;
  persistSaves();  // the damaged save's move aside, and what took its place
  return store;
}

SqliteStore::SqliteStore(fs::path path, Log& log, sqlite3* db, const SqliteStoreOptions& options)
    : path_(std::move(path)), log_(log), db_(db), options_(options), lastBackup_(steadyNow()) {}

std::chrono::steady_clock::time_point SqliteStore::steadyNow() const {
  return options_.steadyClock ? options_.steadyClock() : std::chrono::steady_clock::now();
}

SqliteStore::~SqliteStore() {
  if (begin_) commitFrame();
  sqlite3_finalize(begin_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(commit_);
  // Closing the last connection checkpoints the WAL into the file and removes it.
  sqlite3_close_v2(db_);
}

bool SqliteStore::hasKey(std::string_view key) const { return slots_.find(key) != slots_.end(); }

const StoreValue* SqliteStore::find(std::string_view key) const {
  auto it = slots_.find(key);
  return it == slots_.end() ? nullptr : &it->second.value;
}

int32_t SqliteStore::getInt(std::string_view key, int32_t fallback) const { return storedOr(find(key), fallback); }
float SqliteStore::getFloat(std::string_view key, float fallback) const { return storedOr(find(key), fallback); }

void SqliteStore::setInt(std::string_view key, int32_t value) { set(key, value); }
void SqliteStore::setFloat(std::string_view key, float value) { set(key, value); }

void SqliteStore::set(std::string_view key, StoreValue value) {
  auto it = slots_.find(key);
  if (it == slots_.end()) {
    it = slots_.emplace(std::string(key), Slot{value, false}).first;
  } else {
    // The game writes a wallet every time it is shown; an unchanged value costs no I/O.
    if (!it->second.dirty && sameStored(it->second.value, value)) return;
    it->second.value = value;
  }
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
}

std::vector<StoreEntry> SqliteStore::entries() const {
  std::vector<StoreEntry> out;
  out.reserve(slots_.size());
  for (const auto& [key, slot] : slots_) out.push_back({key, slot.value});
  return out;
}

namespace {
bool stepOnce(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc == SQLITE_DONE;
}
}  // namespace

bool SqliteStore::upsert(const std::string& key, const StoreValue& value) {
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 3, *i);
  } else {
    float f = std::get<float>(value);
    sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
    if (std::isnan(f))
      sqlite3_bind_null(upsert_, 3);
    else
      sqlite3_bind_double(upsert_, 3, f);
  }
  return stepOnce(upsert_);
}

bool SqliteStore::writeDirty() {
  if (!stepOnce(begin_)) return false;
  for (auto* entry : dirty_)
    if (!upsert(entry->first, entry->second.value)) return false;
  return stepOnce(commit_);
}

// What stopped a write, in words a player can act on: SQLite's text, with the system's
// when it has one ("disk I/O error (File too large)").
std::string writeFailure(sqlite3* db) {
  std::string cause = sqlite3_errmsg(db);
  if (const int system = sqlite3_system_errno(db)) cause += std::string(" (") + std::strerror(system) + ")";
  return cause;
}

void SqliteStore::commitFrame() {
  if (dirty_.empty()) return;
  if (!writeDirty()) {
    std::string reason = writeFailure(db_);
    // Some errors end the transaction by themselves; the others leave it to us.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (commitError_.empty())
      log_.error("save " + path_.string() + ": cannot write (" + reason + "); " + std::to_string(dirty_.size()) +
                 " changed keys kept for the next try");
    commitError_ = std::move(reason);
    return;
  }
  for (auto* entry : dirty_) entry->second.dirty = false;
  dirty_.clear();
  if (!commitError_.empty()) log_.info("save " + path_.string() + ": writing works again");
  commitError_.clear();
  refreshBackupWhenDue();
  persistSaves();
}

std::string SqliteStore::commitError() const { return commitError_.empty() ? persistenceTrouble() : commitError_; }

void SqliteStore::refreshBackupWhenDue() {
  if (!options_.keepBackup || options_.backupInterval.count() <= 0) return;
  if (steadyNow() - lastBackup_ < options_.backupInterval) return;
  (void)refreshBackup();
}

Result<void> SqliteStore::refreshBackup() {
  lastBackup_ = steadyNow();  // a failure waits for the next interval too
  Result<void> written = writeBackup(db_, path_);
  if (!written) {
    if (!backupFailing_) log_.warn("save " + path_.string() + ": cannot refresh its backup (" + written.error() + ")");
    backupFailing_ = true;
    return written;
  }
  if (backupFailing_) log_.info("save " + path_.string() + ": its backup is refreshed again");
  backupFailing_ = false;
  return {};
}

Result<void> SqliteStore::replaceAll(const std::vector<StoreEntry>& entries, const StoreEntryCheck& check) {
  if (auto checked = checkEntries(entries, check); !checked) return checked;
  if (sqlite3_exec(db_, "BEGIN; DELETE FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK) {
    bool written = true;
    for (const StoreEntry& e : entries) written = written && upsert(e.key, e.value);
    if (written && stepOnce(commit_)) {
      dirty_.clear();
      slots_.clear();
      for (const StoreEntry& e : entries) slots_.emplace(e.key, Slot{e.value, false});
      checkpoint();
      persistSaves();
      return {};
    }
  }
  std::string reason = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return fail("cannot write " + path_.string() + ": " + reason);
}

void SqliteStore::save() {
  commitFrame();
  if (!commitError_.empty()) return;
  // synchronous=NORMAL syncs the WAL only at a checkpoint. Pause is the last moment a
  // phone promises us, so make everything so far survive a loss of power too.
  checkpoint();
  if (options_.keepBackup) (void)refreshBackup();
  persistSaves();
}

void SqliteStore::checkpoint() {
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) log_.warn("save " + path_.string() + ": checkpoint failed: " + sqlite3_errmsg(db_));
}

}  // namespace eng
