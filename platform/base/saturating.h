#pragma once
#include <cstdint>
#include <limits>

namespace eng {

// a + b, held at the 32-bit limits instead of overflowing (which C++ leaves undefined).
constexpr int32_t saturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t(a) + int64_t(b);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}

}  // namespace eng
