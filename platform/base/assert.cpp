/*
 * Prints a failed condition with its place and explanation to stderr, then aborts the process.
 */
#include "platform/base/assert.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

void assertFailed(const char* condition, const char* mistake, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: %s (failed: %s)\n", file, line, mistake, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace eng
