/*
 * Turns a producer's content and capacity into the label text, the number of pile items and the
 * whole amount to pay. The functions keep no state.
 */
#include "economy/producer_display.h"
#include "platform/base/saturating.h"

#include <cmath>
#include <cstdio>

#include "core/amount_text.h"

namespace game::producer {

namespace {

constexpr int32_t kThousand = 1000;
constexpr int32_t kPileParts = 100;

// The truncated content in plain decimal; a float may hold more than 32 bits do.
std::string truncated(float value) {
  // Enough for the largest float, which has 39 digits before the point.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", double(std::trunc(value)));
  return std::string(buf == std::string("-0") ? "0" : buf);
}

std::string thousands(float value) { return formatOneDecimal(value / 1000.0f) + "K"; }

}  // namespace

std::string labelText(float value, int32_t stock) {
  // Content is shortened only when both sides reach 1000: 5000 with stock 0 reads "5000 / 0".
  if (value >= kThousand && stock >= kThousand) return thousands(value) + " / " + thousands(float(stock));
  if (stock < kThousand) return truncated(value) + " / " + std::to_string(stock);
  return truncated(value) + " / " + thousands(float(stock));
}

int32_t pileCount(float value, int32_t stock, int32_t items) {
  // Integer division: a stock under 100 gives 0 and no pile. Stock 250 gives 2, so 101 held makes
  // 50 items.
  const int32_t divisor = stock / kPileParts;
  if (divisor == 0 || !(value > 0)) return 0;
  const double n = std::trunc(double(value / float(divisor)));
  if (!(n > 0)) return 0;
  // Compared as doubles, so a huge count is capped before the cast could overflow.
  return n >= double(items) ? items : int32_t(n);
}

int32_t wholeAmount(float value) {
  if (!(value > 0)) return 0;
  return eng::truncatingToInt32(value);
}

}  // namespace game::producer
