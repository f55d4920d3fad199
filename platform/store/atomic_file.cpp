/*
 * Wraps POSIX file calls so that every failure comes back as a Result with the system's reason.
 * Replacement runs in a fixed order: write a temporary file, close it, sync it, rename it, sync
 * the folder. Overwriting in place gives up the old content first but keeps the same file.
 */
#include "platform/store/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Reads errno, so call it before anything else can change it.
std::string errnoText(const char* doing, const fs::path& p) {
  return std::string(doing) + " " + p.string() + ": " + std::strerror(errno);
}

// Closes a descriptor keeping the errno of what failed before.
void closeKeepingErrno(int fd) {
  const int err = errno;
  ::close(fd);
  errno = err;
}

// fsync of a file or, opened read-only, of a folder (which makes a rename in it durable).
Result<void> syncPath(const fs::path& p, bool folder) {
  // A folder cannot be opened for writing, hence the two modes.
  const int fd = ::open(p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return fail(errnoText("cannot open", p));
  const int rc = ::fsync(fd);
  closeKeepingErrno(fd);
  if (rc != 0) return fail(errnoText("cannot sync", p));
  return {};
}

// A bare name such as "save" has no parent and lies in the current folder.
fs::path folderOf(const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); }

Result<void> writeAll(int fd, const fs::path& p, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(errnoText("cannot write", p));
    // write may take fewer bytes than asked: after 4096 of 10000, the next round starts at 4096.
    done += static_cast<size_t>(n);
  }
  return {};
}

}  // namespace

Result<void> syncAndRename(const fs::path& from, const fs::path& to) {
  // The content must reach the disk before the name does, or a power loss could leave the new name
  // on incomplete data.
  if (auto synced = syncPath(from, false); !synced) return synced;
  if (::rename(from.c_str(), to.c_str()) != 0) return fail(errnoText("cannot rename to", to));
  // The new file is already in place here; a failure means only that the rename may not last
  // through a power loss.
  return syncPath(folderOf(to), true);
}

Result<void> replaceFileAtomically(const fs::path& to, std::string_view bytes) {
  // mkstemp writes the chosen name over the X's, so the string must be modifiable.
  std::string pattern = to.string() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return fail(errnoText("cannot create a file beside", to));
  const fs::path temp = pattern;
  Result<void> done = writeAll(fd, temp, bytes);
  // close can report a late write error; an earlier error is kept in preference.
  if (::close(fd) != 0 && done) done = fail(errnoText("cannot write", temp));
  if (done) done = syncAndRename(temp, to);
  if (!done) ::unlink(temp.c_str());
  return done;
}

Result<void> overwriteFile(const fs::path& file, std::string_view bytes) {
  // Without O_CREAT a missing file is an error, and O_NOFOLLOW refuses a symbolic link as the last
  // part of the path.
  const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fail(errnoText("cannot open", file));
  Result<void> done = writeAll(fd, file, bytes);
  if (done && ::fsync(fd) != 0) done = fail(errnoText("cannot sync", file));
  if (!done) {
    [[maybe_unused]] const int emptied = ::ftruncate(fd, 0);  // the error already says enough
  }
  if (::close(fd) != 0 && done) done = fail(errnoText("cannot write", file));
  return done;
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
      closeKeepingErrno(fd);
      return fail(errnoText("cannot read", from));
    }
    // Zero is the end of the file, so an empty file gives an empty string, not an error.
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace eng
