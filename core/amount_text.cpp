#include "core/amount_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace game {

namespace {

// Exact decimal digits of a double: "d.ddd...e±x" from glibc is exact for our range.
struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits, first one nonzero (or "0")
  int exponent = 0;    // value = 0.d1 d2 d3 ... × 10^(exponent + 1), i.e. d1 is at 10^exponent
};

Decimal exactDecimal(double v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.70e", v);
  Decimal d;
  const char* p = buf;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  // Digits only: the decimal mark depends on the C locale and is not needed.
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  if (*p == 'e') d.exponent = std::atoi(p + 1);
  return d;
}

}  // namespace

std::string formatOneDecimal(float value) {
  Decimal d = exactDecimal(double(value));
  if (d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos) return "0.0";

  // Step 1: seven significant digits, ties go up.
  int64_t seven = 0;
  for (int i = 0; i < 7; ++i) seven = seven * 10 + (d.digits[size_t(i)] - '0');
  if (d.digits[7] >= '5') ++seven;
  int exponent = d.exponent;
  if (seven == 10'000'000) {  // 9999999.5 rounds to 10000000: one digit longer
    seven = 1'000'000;
    ++exponent;
  }
  // Now |value| = seven × 10^(exponent - 6).

  // Step 2: tenths, ties away from zero. tenths = seven × 10^(exponent - 5).
  int64_t tenths;
  const int shift = exponent - 5;
  if (shift >= 0) {
    tenths = seven;
    for (int i = 0; i < shift; ++i) tenths *= 10;
  } else if (-shift > 7) {
    tenths = 0;  // far below 0.05
  } else {
    int64_t p = 1;
    for (int i = 0; i < -shift; ++i) p *= 10;
    tenths = seven / p;
    if (2 * (seven % p) >= p) ++tenths;
  }

  std::string out;
  if (d.negative && tenths != 0) out.push_back('-');
  out += std::to_string(tenths / 10);
  out.push_back('.');
  out.push_back(char('0' + tenths % 10));
  return out;
}

std::string compactAmountText(int32_t value) {
  if (value >= 1'000'000) return formatOneDecimal(float(value) / 1000000.0f) + "M";
  if (value < 1000) return std::to_string(value);
  return formatOneDecimal(float(value) / 1000.0f) + "K";
}

std::string compactAmountTextThousands(int32_t value) {
  if (value < 1000) return std::to_string(value);
  return formatOneDecimal(float(value) / 1000.0f) + "K";
}

}  // namespace game
