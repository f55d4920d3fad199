#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// The length of the well-formed UTF-8 sequence at `at` (2 to 4 bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0; its code point goes to `codePoint` when given.
size_t utf8SequenceLength(std::string_view text, size_t at, uint32_t* codePoint = nullptr);

// `codePoint` (at most U+10FFFF) written as UTF-8.
void appendUtf8(std::string& out, uint32_t codePoint);

}  // namespace eng
