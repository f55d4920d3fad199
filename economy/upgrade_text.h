#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace game::upgrade {

// The texts of an upgrade row.

// "Level 3".
std::string levelText(int32_t level);

// The cost in the counters' compact form ("950", "1.5K", "2.0M").
std::string costText(int32_t cost);
// The cost label's font size: smaller for longer costs; none at 1000 or less (the
// scene's own size stays).
std::optional<float> costFontSize(int32_t cost);

// "Increase from\n800 to <color=#00ff00ff>1200</color>", or with both values in
// thousands "Increase from\n1.0K to <color=#00ff00ff>1.5K</color>".
std::string descriptionText(float value, float next);

// The shortest decimal form with at most seven significant digits and no trailing
// zeros: 2 as "2", 1.5 as "1.5", 12345678 as "1.234568E+07".
std::string generalNumber(float value);

}  // namespace game::upgrade
