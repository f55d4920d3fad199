#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

namespace testsupport {

// The sanitizers reserve terabytes of address space up front, so an address-space limit
// cannot hold there; the optimised build keeps the limit.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimitHolds = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceLimitHolds = false;
#else
inline constexpr bool kAddressSpaceLimitHolds = true;
#endif
#else
inline constexpr bool kAddressSpaceLimitHolds = true;
#endif

// Runs `body` in a child process whose address space is capped at `megabytes`, so that
// code which runs away with memory fails the test instead of eating the machine. Answers
// "" when the body returned true, else what went wrong (false, an exception, a signal).
inline std::string underMemoryLimit(size_t megabytes, const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    if (kAddressSpaceLimitHolds) {
      rlimit cap{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
      setrlimit(RLIMIT_AS, &cap);
    }
    int code = 1;
    try {
      code = body() ? 0 : 1;
    } catch (const std::bad_alloc&) {
      code = 2;
    } catch (...) {
      code = 3;
    }
    _exit(code);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return "lost the child";
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  switch (WEXITSTATUS(status)) {
    case 0: return "";
    case 1: return "the check failed";
    case 2: return "ran out of memory (over " + std::to_string(megabytes) + " MB)";
    default: return "threw";
  }
}

}  // namespace testsupport
