#pragma once
#include <cstdint>

namespace game {

// The damage factor of the player's tool: a node hit with it gives up everything at once.
inline constexpr int32_t kWholeNodeDamage = 1000;

// Factors are whole numbers (ints on the hit-box) that reach the node as floats. Every
// int up to 2^24 is exact as a float, so comparing there is comparing the whole numbers.
static_assert(kWholeNodeDamage < (1 << 24));
inline bool takesWholeNode(float factor) { return factor == float(kWholeNodeDamage); }

}  // namespace game
