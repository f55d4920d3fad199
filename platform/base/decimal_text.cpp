#include "platform/base/decimal_text.h"

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace eng {

namespace {

// strtod in the "C" locale, whatever the process's: a point is always the decimal mark.
locale_t classicLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

bool asciiBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::optional<double> parseDecimalWithStrtod(std::string_view text) {
  if (text.empty() || asciiBlank(text.front()) || text.front() == '+') return std::nullopt;
  // strtod reads hexadecimal too; from_chars reads its "0" and stops at the 'x'.
  const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return std::nullopt;
  const std::string copy(text);  // strtod wants the end marked
  char* end = nullptr;
  errno = 0;
  const double x = strtod_l(copy.c_str(), &end, classicLocale());
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // Out of range is a result too big for a double or too small for any but zero; a
  // denormal (strtod says ERANGE) still counts, as from_chars has it.
  if (errno == ERANGE && (std::isinf(x) || x == 0)) return std::nullopt;
  return x;
}

std::optional<double> parseDecimal(std::string_view text) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  double x = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), x);
  if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  return x;
#else
  return parseDecimalWithStrtod(text);
#endif
}

}  // namespace eng
