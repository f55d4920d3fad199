#pragma once
#include "platform/base/math.h"

namespace eng {

// One pointer (finger or mouse), in screen pixels of the reference resolution,
// origin at the bottom left, y up.
struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};  // where this press began
  Vec2 delta{0, 0};          // since the previous event of this press
};

}  // namespace eng
