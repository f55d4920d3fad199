#pragma once
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace eng::test
