/*
 * Decides whether a path may serve as a save, changing nothing on disk. checkSaveFile() refuses
 * names that mean a folder, resolves a link to its target, checks the kind of file there, then
 * passes that target to the folder and side file checks. The first failure ends the run with its
 * text; success answers the resolved path, which callers should use from then on. openErrorText()
 * words errno values for these checks and for the code that locks the save.
 */
#include "platform/store/save_file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/store/save_side_files.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLeftAlone = "; it is left as it is";

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The folder must take new files: the WAL, a kept-aside copy, a fresh save.
Result<void> checkFolder(const fs::path& file) {
  // A bare "save.db" has an empty parent path, which stat() would refuse; "." stands for the
  // working folder.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    // Kept before the message is built, since the calls that build it may change errno.
    const int err = errno;
    return fail("the save folder " + quoted(folder) + " cannot be used: " + std::strerror(err));
  }
  if (!S_ISDIR(st.st_mode)) return fail("the save folder " + quoted(folder) + " is not a folder");
  // Making or renaming an entry needs both write and search permission on the folder. AT_EACCESS
  // asks for the effective user, the one open() is judged by.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    const int err = errno;
    if (err == EROFS) return fail("the save folder " + quoted(folder) + " is on a read-only file system" + kLeftAlone);
    return fail("the game may not write in the save folder " + quoted(folder) + " (" + std::strerror(err) + ")" +
                kLeftAlone);
  }
  return {};
}

// A side file is part of the save: SQLite opens it with the save, so one that it could not
// open would make a good save look damaged.
Result<void> checkSideFiles(const fs::path& file) {
  for (const char* suffix : kSaveSideFileSuffixes) {
    fs::path side = file;
    side += suffix;
    struct stat st {};
    if (::lstat(side.c_str(), &st) != 0) continue;  // none: fine
    // lstat() has shown that the name exists, so a failing stat() here means the link cannot be
    // followed. When it succeeds, `st` describes the target, and the kind check below judges that.
    if (S_ISLNK(st.st_mode) && ::stat(side.c_str(), &st) != 0)
      return fail(quoted(side) + " beside the save is a symbolic link that leads nowhere; nothing was changed");
    if (!S_ISREG(st.st_mode))
      return fail(quoted(side) + " beside the save is " + kindOf(st.st_mode) +
                  ", not a file SQLite can use; move it away (nothing was changed)");
    if (::faccessat(AT_FDCWD, side.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
      return fail(openErrorText(side, errno));
  }
  return {};
}

}  // namespace

std::string openErrorText(const fs::path& file, int error) {
  switch (error) {
    case EACCES:
    case EPERM: {
      // Chooses the wording only: a file that can be read must have been refused for writing. This
      // call may change errno, but `error` is the caller's own copy.
      const bool readable = ::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) == 0;
      return quoted(file) + (readable ? " may not be written" : " may not be read") +
             " (permission denied); this is not damage" + kLeftAlone;
    }
    case EROFS: return quoted(file) + " is on a read-only file system" + kLeftAlone;
    case ELOOP: return quoted(file) + " turned into a symbolic link while the game opened it" + kLeftAlone;
    default: return "cannot open " + quoted(file) + ": " + std::strerror(error);
  }
}

SaveFileCheck checkSaveFile(const fs::path& path) {
  if (path.empty()) return fail("no save file named (an empty path)");
  const fs::path name = path.filename();
  // "saves/" has an empty last part, and "." and ".." are folders by definition.
  if (name.empty() || name == "." || name == "..")
    return fail("the save " + quoted(path) + " names a folder, not a file");

  fs::path file = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    // canonical() needs the target to exist, so a dangling link ends here and not as a new save at
    // its far end.
    file = fs::canonical(path, ec);
    if (ec) return fail("the save " + quoted(path) + " is a symbolic link that leads nowhere (" + ec.message() + ")");
  }
  // ENOENT is no error: there is no save yet, and the checks below tell whether one can be made.
  if (::stat(file.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode))
      return fail("the save " + quoted(path) + " is " + kindOf(st.st_mode) + ", not a save file" + kLeftAlone);
  } else if (errno != ENOENT) {
    const int err = errno;
    return fail(openErrorText(file, err));
  }
  // Given `file`, not `path`: for a link, the side files and the folder that matter are those of
  // its target.
  if (auto folder = checkFolder(file); !folder) return fail(folder.error());
  if (auto sides = checkSideFiles(file); !sides) return fail(sides.error());
  return file;
}

}  // namespace eng
