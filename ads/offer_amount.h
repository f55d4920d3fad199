#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

// What a reward box's worth is made of: the tool force, whether the bridge that enlarges
// it stands, and the two producers of the box's currency with their speeds.
struct OfferInputs {
  float force = 0;
  bool bridgeBuilt = false;
  bool producerBuilt = false;  // washer / diamond collector, counted × 60
  float producerSpeed = 0;
  bool farmBuilt = false;      // bitcoin farm / etcoin farm, counted × 120
  float farmSpeed = 0;
};

// Three times the figure of tool force and producer speeds, in single precision and in
// this order, truncated toward zero (beyond the 32-bit range: its end).
int32_t rewardBoxAmount(const OfferInputs& in);

inline constexpr size_t kAmountLabels = 5;
// The card's label for an amount text: 2 characters label 0, 3 label 1, 4 label 2,
// 5 label 3, any other length label 4.
size_t amountLabelIndex(std::string_view text);

}  // namespace game
