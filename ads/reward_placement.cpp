#include "ads/reward_placement.h"

namespace game {

RewardPlacement parseRewardPlacement(std::string_view p) {
  using Kind = RewardPlacement::Kind;
  if (p == kMoneyBoxPlacement) return {Kind::MoneyBox, 0};
  if (p == kAlmazBoxPlacement) return {Kind::AlmazBox, 0};
  if (!p.starts_with(kUpgradePlacementPrefix)) return {};
  const std::string_view digits = p.substr(kUpgradePlacementPrefix.size());
  // Plain decimal as the rows write it: no sign, no leading zero, at most two digits.
  if (digits.empty() || digits.size() > 2 || (digits.size() > 1 && digits[0] == '0')) return {};
  int32_t row = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
    row = row * 10 + (c - '0');
  }
  if (row > kLastUpgradePlacement) return {};
  return {Kind::Upgrade, row};
}

std::string upgradePlacement(int32_t row) { return std::string(kUpgradePlacementPrefix) + std::to_string(row); }

}  // namespace game
