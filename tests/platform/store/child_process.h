#pragma once
#include <gtest/gtest.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

// Work that must run in a process of its own (another user, another mount namespace, a
// second copy of the game); the body's answer is the child's exit code, and it never
// returns into the test framework.
namespace eng::test {

inline constexpr int kChildSkipped = 77;  // the body could not set up what it needs

inline pid_t startChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  if (pid < 0) ADD_FAILURE() << "fork failed";
  return pid;
}

// The child's exit code, or -1 when it did not exit by itself.
inline int waitForChild(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int runInChild(const std::function<int()>& body) { return waitForChild(startChild(body)); }

// Drops to the unprivileged user "nobody" when running as root, so that file permissions
// hold; false when that fails.
inline bool becomeUnprivileged() {
  if (geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

// In a child: a private mount namespace with a tmpfs at `where`, for tests that need a
// file system of their own (full, read-only); false where the process may not make one
// (it needs root).
inline bool mountScratchFileSystem(const std::filesystem::path& where, const char* options) {
  if (unshare(CLONE_NEWNS) != 0) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tmpfs", where.c_str(), "tmpfs", 0, options) == 0;
}

}  // namespace eng::test
