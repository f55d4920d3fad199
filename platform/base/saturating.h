#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

// A wide value held at the 32-bit limits.
constexpr int32_t saturatingInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

// a + b, held at the 32-bit limits instead of overflowing (which C++ leaves undefined).
constexpr int32_t saturatingAdd(int32_t a, int32_t b) { return saturatingInt32(int64_t(a) + int64_t(b)); }

// A float truncated toward zero as a cast would, but defined everywhere: held at the
// 32-bit limits beyond them, and 0 for NaN.
inline int32_t truncatingToInt32(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

}  // namespace eng
