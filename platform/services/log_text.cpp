/*
 * Walks the text once, taking ASCII byte by byte and anything above it one UTF-8 sequence at a
 * time, and copies or escapes each piece.
 */
#include "platform/services/log_text.h"

#include <cstdint>

#include "platform/base/utf8.h"

namespace eng {
namespace {

void appendHex(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xf];
}

}  // namespace

std::string escapedForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      uint32_t codePoint = 0;
      const size_t length = utf8SequenceLength(text, i, &codePoint);
      // C1 controls (U+0080 to U+009F) hold the 8-bit terminal escapes, such as CSI.
      if (length == 0 || codePoint <= 0x9f) {
        // U+0085 arrives as two bytes and comes out as \xc2\x85. Where no sequence was recognised
        // only one byte is consumed, so the scan resumes at the very next one.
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
      // Doubled, so that a backslash and an n in the text stay distinct from an escaped newline.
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
