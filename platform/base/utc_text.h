#pragma once
#include <ctime>
#include <string>

namespace eng {

// A moment as the given strftime format writes it in UTC (saves' names, log lines and
// messages to the player all speak UTC, so a save moved between time zones reads the same).
std::string utcText(std::time_t moment, const char* format);

}  // namespace eng
