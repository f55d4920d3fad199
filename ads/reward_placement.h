#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The reward a finished video pays, named by its placement.
struct RewardPlacement {
  enum class Kind { None, MoneyBox, AlmazBox, Upgrade };
  Kind kind = Kind::None;
  int32_t row = 0;  // Upgrade: the row of the controller's upgrades
};

inline constexpr std::string_view kMoneyBoxPlacement = "MoneyBox";
inline constexpr std::string_view kAlmazBoxPlacement = "AlmazBox";
inline constexpr std::string_view kUpgradePlacementPrefix = "Upgrade_";
inline constexpr int32_t kLastUpgradePlacement = 10;

// "MoneyBox", "AlmazBox", or "Upgrade_" and a row 0 to 10 in plain decimal; anything else
// is None.
RewardPlacement parseRewardPlacement(std::string_view placement);
std::string upgradePlacement(int32_t row);

}  // namespace game
