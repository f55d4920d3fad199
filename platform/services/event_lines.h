#pragma once
#include <string_view>

namespace eng {

// Log lines that begin with one of these are events for whoever drives the game (the
// headless runner lists them as their own kinds): the analytics events, the messages
// shown to the player, and the texts of the score pop-ups.
inline constexpr std::string_view kAnalyticsLinePrefix = "analytics ";
inline constexpr std::string_view kMessageLinePrefix = "message ";
inline constexpr std::string_view kPopupLinePrefix = "popup ";

}  // namespace eng
