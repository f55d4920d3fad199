#pragma once
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/box2.h"

namespace eng {

class UiRect;

// Where a UI element takes touches when that is not its drawn rect: a box laid out in
// the parent's rect by anchors (fractions of it) and offsets (reference pixels added to
// the two anchored corners), as a stretched UiRect is. It belongs to the parent's rect,
// not to the element, so it stays put while the element moves (a floating control that
// jumps under the thumb keeps its whole area), and it may be larger than the image.
// Only touches use it: drawing, layout and the element's own size are unchanged.
class UiHitArea : public Component {
 public:
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};
  Vec2 offsetMin{0, 0};
  Vec2 offsetMax{0, 0};

  bool wantsUpdates() const override { return false; }

  // The area in the parent's local space, given the parent's rect there.
  Box2 areaIn(const Box2& parentRect) const;

  static void describe(TypeBuilder<UiHitArea>& t) {
    t.field("anchorMin", &UiHitArea::anchorMin);
    t.field("anchorMax", &UiHitArea::anchorMax);
    t.field("offsetMin", &UiHitArea::offsetMin);
    t.field("offsetMax", &UiHitArea::offsetMax);
  }
};

// Whether a point on the element's canvas (reference pixels) lands on it: inside its
// enabled UiHitArea when it has one, inside its own rect otherwise.
bool touchAreaContains(const UiRect& rect, Vec2 canvasPoint);

}  // namespace eng
