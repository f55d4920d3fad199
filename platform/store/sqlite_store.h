#pragma once
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/services/log.h"
#include "platform/store/save_backup.h"
#include "platform/store/save_file_lock.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_entry_check.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore;

struct SqliteStoreOptions {
  // How long to wait for another copy of the game that still holds the save (quitting).
  int busyTimeoutMs = 1000;
  // Names the kept-aside copy of a damaged save; empty means the system clock.
  std::function<std::time_t()> wallClock;
  // The last good save is kept beside it (save_backup.h): written at every save(), and
  // after a commit once `backupInterval` has passed since the last one; a damaged save
  // is replaced by it. `steadyClock` measures the interval; empty means the system's.
  bool keepBackup = true;
  std::chrono::seconds backupInterval{180};
  std::function<std::chrono::steady_clock::time_point()> steadyClock;
  // False: a damaged save is an error and is left exactly as it is (reading a save out).
  bool repairDamage = true;
};

// The open store, or why no save could be used at all.
using SqliteStoreResult = Result<std::unique_ptr<SqliteStore>>;

// The settings store on one SQLite file. Everything is read into memory on open; a write
// changes memory and marks the key dirty; commitFrame() writes the dirty keys in one
// transaction, so a frame is saved whole or not at all. WAL journal with
// synchronous=NORMAL: a commit survives the game being killed; save() also checkpoints,
// which makes it survive the device losing power.
//
// The file is held with an exclusive lock while open: a second copy of the game gets an
// error rather than two games overwriting each other's progress.
class SqliteStore final : public SettingsStore {
 public:
  // Opens or creates the save at `path`. Only a regular file (or nothing) is a save:
  // anything else at the path, a file the game may not read or write, a read-only file
  // system or a side file in the way is an error that changes nothing (see
  // save_file_check.h). The file is locked before anything else is decided (see
  // save_file_lock.h); a save held by another copy of the game is an error. A file that is
  // not a database of ours or fails the full integrity check is kept aside (see
  // kept_aside.h) and a new, empty save is started; recoveredFromDamage() then tells the
  // game to inform the player. `log` must outlive the store.
  static SqliteStoreResult open(const std::filesystem::path& path, Log& log, const SqliteStoreOptions& options = {});

  // Commits what is still dirty, as quitting does.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool hasKey(std::string_view key) const override;
  int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0.0f) const override;
  void setInt(std::string_view key, int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  std::vector<StoreEntry> entries() const override;

  // A commit that fails (disk full, I/O error) keeps its keys dirty for the next one,
  // logs once until saving works again and leaves its cause in commitError().
  void commitFrame() override;
  void save() override;
  // Also a commit that reached the file but not the storage that outlives the process
  // (a browser's, copied after the commit: see save_persistence.h).
  std::string commitError() const override;

  const std::filesystem::path& path() const { return path_; }
  bool recoveredFromDamage() const { return !keptAsidePath_.empty(); }
  // Where the damaged save now is, and why it could not be used.
  const std::filesystem::path& keptAsidePath() const { return keptAsidePath_; }
  const std::string& damageReason() const { return damageReason_; }
  // Keys written since the last successful commit.
  size_t pendingKeys() const { return dirty_.size(); }
  bool commitFailing() const { return !commitError_.empty(); }

  // The damaged save was replaced by its backup: which, and from when.
  const std::optional<RestoredBackup>& restoredBackup() const { return restoredBackup_; }
  // Writes the backup now (save() does so by itself); the old one stays on failure.
  Result<void> refreshBackup();
  // Replaces every key with `entries` in one transaction, after `check` has passed each
  // of them (and no key comes twice); refused as a whole, changing nothing, otherwise.
  Result<void> replaceAll(const std::vector<StoreEntry>& entries, const StoreEntryCheck& check);

 private:
  const StoreValue* find(std::string_view key) const;
  struct Slot {
    StoreValue value;
    bool dirty = false;
  };
  using Slots = std::map<std::string, Slot, std::less<>>;

  SqliteStore(std::filesystem::path path, Log& log, sqlite3* db, const SqliteStoreOptions& options);
  friend struct SqliteStoreOpener;

  void set(std::string_view key, StoreValue value);
  bool upsert(const std::string& key, const StoreValue& value);
  bool writeDirty();
  void checkpoint();
  std::chrono::steady_clock::time_point steadyNow() const;
  void refreshBackupWhenDue();

  std::filesystem::path path_;
  Log& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  Slots slots_;
  std::vector<Slots::value_type*> dirty_;
  std::string commitError_;  // why the last commit failed; empty when it worked
  std::filesystem::path keptAsidePath_;
  std::string damageReason_;
  SqliteStoreOptions options_;
  std::optional<RestoredBackup> restoredBackup_;
  std::chrono::steady_clock::time_point lastBackup_;
  bool backupFailing_ = false;
  std::optional<SaveFileLock> lock_;  // dropped after the connection has closed
};

}  // namespace eng
