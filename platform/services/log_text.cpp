#include "platform/services/log_text.h"

#include <cstdint>

namespace eng {
namespace {

void appendHex(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xf];
}

// The length of the well-formed UTF-8 sequence at `at` (2 to 4 bytes, no overlong forms,
// no surrogates, nothing past U+10FFFF), or 0.
size_t utf8Length(std::string_view s, size_t at, uint32_t& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  uint32_t min = 0;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2, min = 0x80, codePoint = lead & 0x1f;
  else if (lead >= 0xe0 && lead <= 0xef) length = 3, min = 0x800, codePoint = lead & 0x0f;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4, min = 0x10000, codePoint = lead & 0x07;
  else return 0;
  if (at + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3f);
  }
  if (codePoint < min || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return 0;
  return length;
}

}  // namespace

std::string escapedForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      uint32_t codePoint = 0;
      const size_t length = utf8Length(text, i, codePoint);
      // C1 controls (U+0080 to U+009F) hold the 8-bit terminal escapes, such as CSI.
      if (length == 0 || codePoint <= 0x9f) {
        for (size_t end = i + (length ? length : 1); i < end; ++i) appendHex(out, static_cast<unsigned char>(text[i]));
        continue;
      }
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      default:
        if (c < 0x20 || c == 0x7f)
          appendHex(out, c);
        else
          out += static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

std::string quotedForLog(std::string_view text) { return "'" + escapedForLog(text) + "'"; }

}  // namespace eng
