#pragma once
#include <optional>
#include <string_view>

namespace eng {

// The whole of `text` read as a decimal floating-point number the way std::from_chars
// reads it (no leading blanks or '+', no hexadecimal, "inf" and "nan" allowed); nothing
// when it is not one, or lies beyond a double's range. The same in every locale.
std::optional<double> parseDecimal(std::string_view text);

// The same answer through strtod, for standard libraries whose from_chars reads no
// floating point (the browser build's). Exposed so that tests hold it to the first.
std::optional<double> parseDecimalWithStrtod(std::string_view text);

}  // namespace eng
