/*
 * Holds two decimal readers to one behaviour: parseDecimalWithStrtod and parseDecimal must accept
 * the same words and return the same bits. Where the standard library offers from_chars for
 * floating point, it serves as the reference for both. A second test changes the process locale,
 * on which strtod depends, and expects the same readings.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "platform/base/decimal_text.h"

using namespace eng;

namespace {

// Words as a driver types them, and the ones it should not: both readers must agree on
// every one, to the bit.
const char* const kWords[] = {
    "0", "-0", "1", "42", "-7", "0.5", ".5", "-.5", "5.", "3.25", "1e3", "1E3", "1e-3", "1.5e+2", "0.1",
    "0.30000000000000004", "123456789012345678901234567890", "3.4028235e+38", "1e15", "9007199254740993",
    "1.7976931348623157e308", "2.2250738585072014e-308", "4e-320", "5e-324", "inf", "-inf", "infinity",
    "nan", "nan(1)", "INF",
    // refused
    "", ".", "-", "e5", "1e", "1e+", " 1", "1 ", "\t1", "+1", "++1", "-+1", "0x10", "-0x1p3", "0X1", "1,5",
    "1.2.3", "abc", "12abc", "1e400", "-1e400", "1e-400", "2.4703282292062327e-324", "1.7976931348623159e308",
};

// Comparing with == would call 0 and -0 equal and so miss a lost sign. NaN differs from itself
// under ==, and its bits may vary, so callers test it separately.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(DecimalText, StrtodFallbackReadsEveryWordAsFromCharsDoes) {
  for (const char* word : kWords) {
    SCOPED_TRACE(std::string("word '") + word + "'");
    // Without floating-point from_chars, the two readers are compared just with each other.
    const std::optional<double> portable = parseDecimalWithStrtod(word);
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    double x = 0;
    const auto res = std::from_chars(word, word + std::strlen(word), x);
    // from_chars stops quietly at the first character it cannot use: "12abc" gives 12 and no
    // error. The end pointer shows whether the whole word was read.
    const bool accepted = *word != '\0' && res.ec == std::errc() && res.ptr == word + std::strlen(word);
    ASSERT_EQ(portable.has_value(), accepted);
    if (accepted) {
      if (std::isnan(x)) {
        EXPECT_TRUE(std::isnan(*portable));
      } else {
        EXPECT_TRUE(sameBits(*portable, x)) << *portable << " vs " << x;
      }
    }
#endif
    const std::optional<double> chosen = parseDecimal(word);
    ASSERT_EQ(chosen.has_value(), portable.has_value());
    if (chosen && !std::isnan(*chosen)) {
      EXPECT_TRUE(sameBits(*chosen, *portable));
    }
  }
}

TEST(DecimalText, ReadsAPointWhateverTheLocale) {
  // A locale with a decimal comma, where the machine has one; the reading must not move.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // If neither locale is installed, setlocale changes nothing and the checks run in the current
  // one.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  EXPECT_EQ(parseDecimalWithStrtod("2.5"), 2.5);
  EXPECT_EQ(parseDecimal("2.5"), 2.5);
  EXPECT_FALSE(parseDecimalWithStrtod("2,5"));
  // The locale belongs to the whole process, so later tests would inherit the comma. The old name
  // was copied to a string because a later setlocale call may overwrite the returned buffer.
  std::setlocale(LC_NUMERIC, before.c_str());
}
