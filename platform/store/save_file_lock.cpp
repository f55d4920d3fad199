#include "platform/store/save_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/store/save_file_check.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr auto kRetryPause = std::chrono::milliseconds(10);
// O_NONBLOCK: should a FIFO take the file's place after it was checked, opening it must
// not wait for a writer. O_NOFOLLOW: the caller has followed any link already.
constexpr int kOpenFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
constexpr mode_t kNewFileMode = 0644;  // as SQLite makes its files; the umask applies

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Some file systems have no flock(); SQLite's own lock then still keeps a second copy out.
bool lockingUnsupported(int err) { return err == ENOLCK || err == ENOTSUP || err == EOPNOTSUPP; }

}  // namespace

SaveFileLock::SaveFileLock(int fd, bool created, fs::path madeAt)
    : fd_(fd), created_(created), madeAt_(std::move(madeAt)) {}

SaveFileLock::SaveFileLock(SaveFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), created_(other.created_), madeAt_(std::move(other.madeAt_)) {}

SaveFileLock& SaveFileLock::operator=(SaveFileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    created_ = other.created_;
    madeAt_ = std::move(other.madeAt_);
  }
  return *this;
}

SaveFileLock::~SaveFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

SaveFileLockResult SaveFileLock::acquire(const fs::path& file, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    bool created = false;
    Descriptor d{::open(file.c_str(), kOpenFlags)};
    if (d.fd < 0 && errno == ENOENT) {
      d.fd = ::open(file.c_str(), kOpenFlags | O_CREAT | O_EXCL, kNewFileMode);
      if (d.fd < 0 && errno == EEXIST) continue;  // another copy made it just now
      created = d.fd >= 0;
    }
    if (d.fd < 0) {
      const int err = errno;
      return fail(openErrorText(file, err));
    }
    struct stat held {};
    if (::fstat(d.fd, &held) != 0 || !S_ISREG(held.st_mode))
      return fail("the save " + quoted(file) + " is not a regular file; it is left as it is");

    if (::flock(d.fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      if (lockingUnsupported(err)) return SaveFileLock(d.release(), created);
      if (err != EWOULDBLOCK && err != EINTR)
        return fail("cannot lock the save " + quoted(file) + ": " + std::strerror(err));
      if (std::chrono::steady_clock::now() >= deadline)
        return fail("the save " + quoted(file) + " is in use by another running copy of the game");
      d = {};
      std::this_thread::sleep_for(kRetryPause);
      continue;
    }
    // Held; but the copy that held it before may have put another file in its place.
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0 || !sameFile(named, held)) continue;
    return SaveFileLock(d.release(), created);
  }
}

SaveFileLockResult SaveFileLock::createBeside(const fs::path& file) {
  // mkostemp makes it private to the user (0600): fitting for a save.
  std::string pattern = file.string() + ".new-XXXXXX";
  Descriptor d{::mkostemp(pattern.data(), O_CLOEXEC)};
  if (d.fd < 0) {
    const int err = errno;
    return fail("cannot make a new save beside " + quoted(file) + ": " + std::strerror(err));
  }
  if (::flock(d.fd, LOCK_EX | LOCK_NB) != 0 && !lockingUnsupported(errno)) {
    const int err = errno;
    ::unlink(pattern.c_str());
    return fail("cannot lock a new save beside " + quoted(file) + ": " + std::strerror(err));
  }
  return SaveFileLock(d.release(), true, pattern);
}

}  // namespace eng
