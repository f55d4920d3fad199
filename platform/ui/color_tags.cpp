/*
 * Turns tagged text into coloured runs in two passes. The tokeniser cuts the source into text,
 * open and close tokens and marks which tags pair up; the parser then walks the tokens with a
 * colour stack. Tokens hold byte offsets into the source, not copies, so they mean something only
 * beside the same string.
 */
#include "platform/ui/color_tags.h"

#include <optional>

namespace eng {

namespace {

constexpr std::string_view kOpenPrefix = "<color=#";
constexpr std::string_view kClose = "</color>";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Needs at <= s.size(), as the unsigned subtraction would wrap otherwise. Only the text is
// lowered, so the prefix must already be lower case.
bool startsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
  if (s.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = s[at + i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

struct Token {
  enum Kind { Text, Open, Close } kind = Text;
  size_t begin = 0, end = 0;  // the token's bytes in the source text
  Color color;                // Open
  bool matched = false;       // Open, Close
};

// "<color=#" at `at`, then 6 or 8 hex digits and '>'; returns the tag's length.
std::optional<size_t> openTagAt(std::string_view s, size_t at, Color& out) {
  if (!startsWithNoCase(s, at, kOpenPrefix)) return std::nullopt;
  const size_t digitsAt = at + kOpenPrefix.size();
  size_t n = 0;
  while (digitsAt + n < s.size() && hexValue(s[digitsAt + n]) >= 0) ++n;
  // The scan counts every hex digit in a row, so seven or nine digits are refused here and the tag
  // stays as text.
  if ((n != 6 && n != 8) || digitsAt + n >= s.size() || s[digitsAt + n] != '>') return std::nullopt;
  auto channel = [&](size_t i) {
    // Two digits make one byte: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    return float(hexValue(s[digitsAt + 2 * i]) * 16 + hexValue(s[digitsAt + 2 * i + 1])) / 255.0f;
  };
  out = Color{channel(0), channel(1), channel(2), n == 8 ? channel(3) : 1.0f};
  return kOpenPrefix.size() + n + 1;
}

std::vector<Token> tokenise(std::string_view s) {
  std::vector<Token> tokens;
  size_t textStart = 0;
  auto flushText = [&](size_t upTo) {
    if (upTo > textStart) tokens.push_back({Token::Text, textStart, upTo, {}, false});
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '<') continue;
    Color c;
    if (auto len = openTagAt(s, i, c)) {
      flushText(i);
      tokens.push_back({Token::Open, i, i + *len, c, false});
      // One short of the tag's end, because the loop's own ++i takes the last step.
      i += *len - 1;
      textStart = i + 1;
    } else if (startsWithNoCase(s, i, kClose)) {
      flushText(i);
      tokens.push_back({Token::Close, i, i + kClose.size(), {}, false});
      i += kClose.size() - 1;
      textStart = i + 1;
    }
  }
  flushText(s.size());

  // Pair each close with the nearest open before it that is still unpaired.
  std::vector<size_t> open;
  // In "<color=#ff0000>a<color=#00ff00>b</color>" the close pairs with the second open, so the
  // first stays unmatched and is shown as typed.
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == Token::Open) {
      open.push_back(i);
    } else if (tokens[i].kind == Token::Close && !open.empty()) {
      tokens[open.back()].matched = true;
      tokens[i].matched = true;
      open.pop_back();
    }
  }
  return tokens;
}

}  // namespace

std::vector<TextRun> parseColorTags(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  // The base colour is never popped: each matched close has a matched open before it, which pushed
  // its own entry.
  std::vector<Color> stack{base};
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    const Color c = stack.back();
    if (!runs.empty() && runs.back().color == c)
      runs.back().text.append(piece);
    else
      runs.push_back({std::string(piece), c});
  };
  for (const Token& t : tokenise(text)) {
    const std::string_view bytes = text.substr(t.begin, t.end - t.begin);
    if (t.kind == Token::Open && t.matched) {
      Color c = t.color;
      c.a *= base.a;
      stack.push_back(c);
    } else if (t.kind == Token::Close && t.matched) {
      stack.pop_back();
    } else {
      // Unmatched tags land here with plain text and take the colour current at that point.
      append(bytes);
    }
  }
  return runs;
}

std::string plainText(std::string_view text) {
  std::string out;
  for (const TextRun& r : parseColorTags(text, Color{})) out += r.text;
  return out;
}

}  // namespace eng
