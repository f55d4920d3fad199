/*
 * Gives a save and its side files a new timestamped name, trying the plain name first and numbered
 * ones after it. A candidate must be free together with its side names; the save then moves first
 * and its side files follow under the same new name. The move refuses an existing target itself,
 * so a name taken between the look and the move only leads on to the next candidate.
 */
#include "platform/store/kept_aside.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/base/utc_text.h"
#include "platform/store/save_side_files.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxCandidates = 1000;

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Looks at the name itself without following a link, so a symbolic link that leads nowhere still
// counts as taken.
bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Frees `from`'s name: `replacement` renamed over it, or else the name removed.
std::error_code freeName(const fs::path& from, const fs::path& replacement) {
  std::error_code ec;
  if (replacement.empty()) {
    if (::unlink(from.c_str()) != 0) ec = {errno, std::generic_category()};
  } else {
    // rename() swaps the name over in one step, so `from` leads to the old file or to the
    // replacement at every moment.
    fs::rename(replacement, from, ec);
  }
  return ec;
}

// rename() replaces its target; link() + unlink() never does. Where hard links are not
// available (a directory, some file systems) fall back to check-then-rename.
std::error_code moveNoReplace(const fs::path& from, const fs::path& to, const fs::path& replacement = {}) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    std::error_code ec = freeName(from, replacement);
    if (ec) ::unlink(to.c_str());  // the file stays where it was, under its one name
    return ec;
  }
  int err = errno;
  if (err == EEXIST) return std::make_error_code(std::errc::file_exists);
  // Only errors that say a hard link cannot be made here go on to the fallback; others, such as a
  // missing `from`, are returned as they are.
  if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK)
    return {err, std::generic_category()};
  if (pathExists(to)) return std::make_error_code(std::errc::file_exists);
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec && !replacement.empty()) fs::rename(replacement, from, ec);
  return ec;
}

// A stray "X-wal" makes X unusable even when X is free: SQLite would take it for part of the save
// moved there.
bool candidateIsFree(const fs::path& candidate) {
  if (pathExists(candidate)) return false;
  for (const char* side : kSaveSideFileSuffixes)
    if (pathExists(withSuffix(candidate, side))) return false;
  return true;
}

}  // namespace

KeepAsideResult keepAside(const fs::path& file, std::time_t now, const fs::path& replacement) {
  const fs::path base = withSuffix(file, ".damaged-" + utcText(now, "%Y%m%d-%H%M%S"));
  for (int n = 1; n <= kMaxCandidates; ++n) {
    fs::path candidate = n == 1 ? base : withSuffix(base, "-" + std::to_string(n));
    if (!candidateIsFree(candidate)) continue;
    std::error_code ec = moveNoReplace(file, candidate, replacement);
    if (ec == std::errc::file_exists) continue;  // taken in the meantime
    if (ec) return fail("could not move " + file.string() + " to " + candidate.string() + ": " + ec.message());
    for (const char* side : kSaveSideFileSuffixes) {
      fs::path from = withSuffix(file, side);
      if (!pathExists(from)) continue;
      if (auto sideEc = moveNoReplace(from, withSuffix(candidate, side)))
        return fail("moved " + file.string() + " to " + candidate.string() + " but could not move " +
                    from.string() + ": " + sideEc.message());
    }
    return candidate;
  }
  return fail("no free name to keep " + file.string() + " aside");
}

}  // namespace eng
