#pragma once
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/box2.h"

namespace eng {

class GameObject;

// A screen-space element's rect. The object's position is its pivot; its local rect
// runs from -pivot × size to (1 - pivot) × size around it. Anchors are fractions of the
// parent's rect (the parent's UiRect, or the Canvas); pivot and anchors default to the
// centre. Units are reference pixels before any scale of the object or its parents.
//
// anchoredPosition and the object's local position are two views of one value: the
// offset of the pivot from the anchor point (the point between the two anchors picked
// by the pivot). Writing either updates the other, so a position set on the object
// sticks. Layout runs only when the anchored values change: a change of anchors or
// pivot keeps the anchored position, and a parent whose rect changes (its size, its
// anchors, or the window) moves its children so that they keep theirs.
//
// size is added to the span between the two anchors: with both anchors on one point it
// is the element's size; with stretched anchors it is how much larger than that span
// the element is (0: exactly the span, so anchors 0..1 with size 0 fill the parent).
class UiRect : public Component {
 public:
  bool wantsUpdates() const override { return false; }
  // A new rect starts at anchored position (0, 0), wherever its object stood, as a scene
  // file that names no position expects.
  void onAttached() override { setAnchoredPosition(Vec2(0, 0)); }

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 size() const { return size_; }
  void setAnchorMin(Vec2 a);
  void setAnchorMax(Vec2 a);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 p);
  void setSize(Vec2 s);

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);

  // The element's full size, anchors' span included.
  Vec2 rectSize() const;
  float width() const { return rectSize().x; }
  float height() const { return rectSize().y; }
  // In the element's own local space, origin at the pivot.
  Box2 localRect() const;
  // What the anchors refer to, in the parent's local space.
  Box2 parentRect() const;

  // Keeps the anchored position while the parent's rect goes from `before` to `after`.
  void followParent(const Box2& before, const Box2& after);

  static void describe(TypeBuilder<UiRect>& t) {
    // Each setter keeps the anchored position, so any order of loading or cloning
    // gives the same layout.
    t.property("anchorMin", &UiRect::anchorMin, &UiRect::setAnchorMin);
    t.property("anchorMax", &UiRect::anchorMax, &UiRect::setAnchorMax);
    t.property("pivot", &UiRect::pivot, &UiRect::setPivot);
    t.property("anchoredPosition", &UiRect::anchoredPosition, &UiRect::setAnchoredPosition);
    t.property("size", &UiRect::size, &UiRect::setSize);
  }

 private:
  Vec2 anchorPoint(const Box2& parent) const;
  Vec2 sizeIn(const Box2& parent) const;
  Box2 rectIn(const Box2& parent) const;
  Vec2 anchoredIn(const Box2& parent) const;
  void placeAnchoredIn(const Box2& parent, Vec2 anchored);
  template <class Change>
  void changeKeepingPosition(Change change);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 size_{100, 100};
};

// Moves the UiRect children of `parent` after its rect changed from `before` to `after`.
void layoutChildrenAfterResize(GameObject& parent, const Box2& before, const Box2& after);

// The screen point (reference pixels of its canvas) in the element's local space, origin
// at its pivot. False when the element is squashed flat by a zero scale.
bool screenPointToLocal(const UiRect& rect, Vec2 screenPoint, Vec2& out);

// The element's area on its canvas in reference pixels (the bounds of its corners,
// after every scale and rotation of it and its parents).
Box2 screenRectOf(const UiRect& rect);

}  // namespace eng
