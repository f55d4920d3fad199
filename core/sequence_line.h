#pragma once
#include <string_view>

namespace game {

// A guided camera sequence logs "sequence <name> start" and "sequence <name> end" as info
// lines, so that whoever drives the game sees each sequence as events.
inline constexpr std::string_view kSequenceLinePrefix = "sequence ";

}  // namespace game
