#pragma once
#include "platform/base/math.h"

namespace eng {

// An axis-aligned 2D box: a rect in some local space, or an area of the screen.
struct Box2 {
  Vec2 min{0, 0};
  Vec2 max{0, 0};

  Vec2 size() const { return max - min; }
  Vec2 centre() const { return (min + max) * 0.5f; }
  // Edges count as inside, so that a press on a border line still lands.
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const Box2&) const = default;
};

}  // namespace eng
