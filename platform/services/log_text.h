#pragma once
#include <string>
#include <string_view>

namespace eng {

// Text from outside the game (a save's keys, a file name) made safe to put in a log line:
// it cannot end the line, forge another one or send the terminal escapes. Printable text,
// UTF-8 included, stays as it is; control characters (C0, DEL and C1), bytes that are not
// UTF-8, the backslash and the single quote are written as \n, \t, \\, \' or \xNN.
std::string escapedForLog(std::string_view text);

// The same in single quotes: 'text'.
std::string quotedForLog(std::string_view text);

}  // namespace eng
