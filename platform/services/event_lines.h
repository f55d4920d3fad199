#pragma once
#include <string_view>

namespace eng {

// Log lines that begin with one of these are events for whoever drives the game (the
// headless runner lists them as their own kinds): the analytics events, the messages
// shown to the player and the ad network's reports. A game may add its own.
inline constexpr std::string_view kAnalyticsLinePrefix = "analytics ";
inline constexpr std::string_view kMessageLinePrefix = "message ";
// What the ad network did: "ad: request", "ad: shown", "ad: finished", "ad: closed", "ad: failed".
inline constexpr std::string_view kAdLinePrefix = "ad: ";

}  // namespace eng
