#pragma once
#include <cstdint>
#include <string>

namespace game {

// The fixed one-decimal form of a 32-bit float: widened to double, shortened to
// 7 significant digits (nearer value, ties up), then to one digit after the
// point (ties away from zero). Always a point as separator, no grouping.
std::string formatOneDecimal(float value);

// The counters' number format: plain below 1000, "1.2K" below a million, "3.4M" above.
std::string compactAmountText(int32_t value);
// The same without the millions range: 1000 and above always as thousands with "K".
std::string compactAmountTextThousands(int32_t value);

}  // namespace game
