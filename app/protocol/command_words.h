#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace protocol {

// The words of a line, or why it did not split cleanly.
using CommandWords = eng::Result<std::vector<std::string>>;

// Splits one protocol line into words at spaces and tabs. A word that holds spaces is
// written in double quotes; inside them \" is a quote and \\ a backslash. A quoted word
// must end at a space or the end of the line.
CommandWords splitCommandWords(std::string_view line);

}  // namespace protocol
