#include "platform/ui/ui_hit_area.h"

#include "platform/scene/game_object.h"
#include "platform/ui/ui_rect.h"

namespace eng {

Box2 UiHitArea::areaIn(const Box2& parentRect) const {
  const Vec2 size = parentRect.size();
  return {parentRect.min + anchorMin * size + offsetMin, parentRect.min + anchorMax * size + offsetMax};
}

bool touchAreaContains(const UiRect& rect, Vec2 canvasPoint) {
  const GameObject& o = rect.object();
  const UiHitArea* area = o.getComponent<UiHitArea>();
  const GameObject* parent = o.parent();
  if (!area || !area->enabled() || !parent) {
    Vec2 local;
    return screenPointToLocal(rect, canvasPoint, local) && rect.localRect().contains(local);
  }
  // The canvas's world space is its reference pixels, so the parent's inverse placement
  // takes the point into the space the area is laid out in, wherever the element is.
  const Vec3 inParent = parent->inverseTransformPoint(Vec3(canvasPoint, 0));
  return area->areaIn(rect.parentRect()).contains(Vec2(inParent));
}

}  // namespace eng
