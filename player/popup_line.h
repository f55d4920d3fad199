#pragma once
#include <string_view>

namespace game {

// A score pop-up's text goes to the log as a debug line with this prefix, so that whoever
// drives the game (the headless runner's event recorder) sees each pop-up as an event.
inline constexpr std::string_view kPopupLinePrefix = "popup ";

}  // namespace game
