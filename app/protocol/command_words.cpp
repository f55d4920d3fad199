/*
 * Splits a line in one pass from left to right: each turn of the loop skips blanks, then reads one
 * quoted or bare word. Bad quoting gives an error with a column counted from 1, and the words read
 * so far are dropped.
 */
#include "app/protocol/command_words.h"

namespace protocol {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

CommandWords splitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i == line.size()) break;
    std::string word;
    // Only a leading quote opens a quoted word; in a"b it is an ordinary character.
    if (line[i] == '"') {
      const size_t open = i++;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Before any other character the backslash is kept as text.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
          continue;
        }
        word += c;
      }
      if (!closed) return eng::fail("unclosed quote at column " + std::to_string(open + 1));
      if (i < line.size() && !isSpace(line[i]))
        return eng::fail("text right after the closing quote at column " + std::to_string(i + 1));
    } else {
      while (i < line.size() && !isSpace(line[i])) word += line[i++];
    }
    // A pair of quotes with nothing between them still counts as a word, an empty one.
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace protocol
