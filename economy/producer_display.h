#pragma once
#include <cstdint>
#include <string>

namespace game::producer {

// What a producer's label and pile show for a content and a capacity (0: no cap).

// "1.5K / 2.0K" when both are thousands, "250 / 500" under a capacity below 1000,
// otherwise "750 / 2.0K". The content is shown truncated toward zero.
std::string labelText(float value, int32_t stock);

// Pile items standing for the content: one per hundredth of the capacity, truncated;
// none under a capacity below 100 or for no content. Never more than `items`.
int32_t pileCount(float value, int32_t stock, int32_t items);

// The whole part of the content, as a collection pays it (the fraction is lost),
// held within the 32-bit range; 0 for no content.
int32_t wholeAmount(float value);

}  // namespace game::producer
