#pragma once

// A programmer's mistake at an engine boundary: the condition, where it failed and what
// the caller got wrong, then abort. Kept in every build: these guard preconditions whose
// breach would otherwise read freed memory or hand out the wrong object.
#define ENG_ASSERT(condition, mistake)                                        \
  do {                                                                        \
    if (!(condition)) ::eng::assertFailed(#condition, mistake, __FILE__, __LINE__); \
  } while (false)

namespace eng {

[[noreturn]] void assertFailed(const char* condition, const char* mistake, const char* file, int line);

}  // namespace eng
