#pragma once
#include <filesystem>

#include "platform/base/result.h"

namespace eng {

class SaveFileLock;
using SaveFileLockResult = Result<SaveFileLock>;

// The save file held for one running copy of the game: opened (made, empty, when there is
// none) and locked before anything about its contents is decided, so that of two copies
// started at once exactly one goes on and the other is told the save is in use.
//
// The lock belongs to the file, not to its name: once it is held, the name is checked to
// still lead to the same file (the other copy may have kept a damaged save aside
// meanwhile), and taken again if not. It is an flock(), which SQLite's own fcntl() locks
// neither see nor disturb; the descriptor stays open until the lock is dropped, after
// SQLite has closed the file.
class SaveFileLock {
 public:
  // Waits up to `timeoutMs` for a copy that still holds the file (one that is quitting).
  // `file` must be the save itself, not a symbolic link to it. Errors name the file and
  // say what is wrong: in use, may not be read or written, a read-only file system.
  static SaveFileLockResult acquire(const std::filesystem::path& file, int timeoutMs);
  // A new, empty, locked file with a name of its own in `file`'s folder: a fresh save that
  // takes `file`'s name in one step when a damaged one leaves it (see keepAside).
  static SaveFileLockResult createBeside(const std::filesystem::path& file);

  SaveFileLock(SaveFileLock&& other) noexcept;
  SaveFileLock& operator=(SaveFileLock&& other) noexcept;
  SaveFileLock(const SaveFileLock&) = delete;
  SaveFileLock& operator=(const SaveFileLock&) = delete;
  ~SaveFileLock();

  // The file did not exist before this lock made it.
  bool created() const { return created_; }
  // Where createBeside() made its file; empty for acquire().
  const std::filesystem::path& madeAt() const { return madeAt_; }

 private:
  SaveFileLock(int fd, bool created, std::filesystem::path madeAt = {});
  int fd_ = -1;
  bool created_ = false;
  std::filesystem::path madeAt_;
};

}  // namespace eng
