#include "ads/offer_amount.h"
#include "platform/base/saturating.h"

#include <cmath>
#include <limits>

namespace game {

int32_t rewardBoxAmount(const OfferInputs& in) {
  float a = in.bridgeBuilt ? (in.force / 3.0f) * 10.0f * 175.0f : in.force * 10.0f * 25.0f;
  if (in.producerBuilt) a += in.producerSpeed * 60.0f;
  if (in.farmBuilt) a += in.farmSpeed * 120.0f;
  a *= 3.0f;
  // A float outside the int range has no truncation; scene values that far out still
  // give a defined amount.
  return eng::truncatingToInt32(a);
}

size_t amountLabelIndex(std::string_view text) {
  const size_t n = text.size();
  return n >= 2 && n <= 5 ? n - 2 : kAmountLabels - 1;
}

}  // namespace game
