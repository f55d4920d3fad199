#include "app/protocol/command_words.h"

namespace protocol {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

CommandWords splitCommandWords(std::string_view line) {
  CommandWords out;
  size_t i = 0;
  while (true) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i == line.size()) break;
    std::string word;
    if (line[i] == '"') {
      const size_t open = i++;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
          continue;
        }
        word += c;
      }
      if (!closed) {
        out.error = "unclosed quote at column " + std::to_string(open + 1);
        return out;
      }
      if (i < line.size() && !isSpace(line[i])) {
        out.error = "text right after the closing quote at column " + std::to_string(i + 1);
        return out;
      }
    } else {
      while (i < line.size() && !isSpace(line[i])) word += line[i++];
    }
    out.words.push_back(std::move(word));
  }
  return out;
}

}  // namespace protocol
