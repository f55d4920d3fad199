#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

struct [[nodiscard]] CommandWords {
  std::vector<std::string> words;
  std::string error;  // empty when the line split cleanly
  explicit operator bool() const { return error.empty(); }
};

// Splits one protocol line into words at spaces and tabs. A word that holds spaces is
// written in double quotes; inside them \" is a quote and \\ a backslash. A quoted word
// must end at a space or the end of the line.
CommandWords splitCommandWords(std::string_view line);

}  // namespace protocol
