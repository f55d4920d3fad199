#pragma once
#include <cstdint>

#include "platform/scene/handle.h"

namespace game {

// What a finished build site was, kept by the hub once the site's behaviour has removed
// itself, so that tools can still tell its price and counts after it went inert.
struct FinishedSite {
  eng::ObjectRef object;  // the site's scene object, which stays
  int32_t index = 0;
  int32_t kind = 0;  // BuildType
  int32_t priceDollar = 0, priceOre = 0;
  int32_t remainingDollar = 0, remainingOre = 0;
  int32_t checkDollar = 0, checkOre = 0;
  bool unlocked = false;
};

}  // namespace game
