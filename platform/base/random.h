#pragma once
#include <cstdint>

namespace eng {

// Small deterministic generator (xoshiro128**): the same seed gives the same
// sequence on every platform and standard library.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  uint32_t next();
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  float unit();  // [0, 1)

 private:
  uint32_t s_[4];
};

}  // namespace eng
