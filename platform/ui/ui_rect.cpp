/*
 * Turns anchors, pivot and size into a point and a box inside the parent's rect, and keeps the
 * layout steady when any of them changes. Only the object's local position is stored; the anchored
 * position is worked out from it by subtracting the anchor point. A change therefore reads the
 * anchored position first, alters its inputs, writes the position back, and then passes the old
 * and new box on to the children. The free functions at the end map between local and screen space
 * through the world matrix.
 */
#include "platform/ui/ui_rect.h"

#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace eng {

Vec2 UiRect::anchorPoint(const Box2& parent) const {
  const Vec2 lo = parent.min + anchorMin_ * parent.size();
  const Vec2 hi = parent.min + anchorMax_ * parent.size();
  // For a parent running from -50 to 50 with anchors 0 and 1 and pivot 0.25, the point is -50 +
  // 100 * 0.25 = -25.
  return lo + (hi - lo) * pivot_;
}

Vec2 UiRect::sizeIn(const Box2& parent) const { return (anchorMax_ - anchorMin_) * parent.size() + size_; }

Box2 UiRect::rectIn(const Box2& parent) const {
  const Vec2 s = sizeIn(parent);
  return {-pivot_ * s, (Vec2(1, 1) - pivot_) * s};
}

// A Canvas on the parent wins over a UiRect. A parent UiRect's localRect() calls back here, so the
// lookup recurses upward until it meets a Canvas or an object with neither.
Box2 UiRect::parentRect() const {
  const GameObject* parent = object().parent();
  if (!parent) return {};
  if (auto* canvas = parent->getComponent<Canvas>()) return canvas->localRect();
  if (auto* rect = parent->getComponent<UiRect>()) return rect->localRect();
  return {};
}

Vec2 UiRect::rectSize() const { return sizeIn(parentRect()); }
Box2 UiRect::localRect() const { return rectIn(parentRect()); }

Vec2 UiRect::anchoredIn(const Box2& parent) const { return Vec2(object().localPosition()) - anchorPoint(parent); }

void UiRect::placeAnchoredIn(const Box2& parent, Vec2 anchored) {
  const Vec2 local = anchorPoint(parent) + anchored;
  const Vec3 now = object().localPosition();
  if (now.x != local.x || now.y != local.y) object().setLocalPosition(Vec3(local, now.z));
}

Vec2 UiRect::anchoredPosition() const { return anchoredIn(parentRect()); }
void UiRect::setAnchoredPosition(Vec2 p) { placeAnchoredIn(parentRect(), p); }

// The parent's rect is found once: finding it walks up to the canvas, and a scene's load
// sets every rect's anchors, pivot and size one by one.
template <class Change>
void UiRect::changeKeepingPosition(Change change) {
  const Box2 parent = parentRect();
  // The anchored position and the old box depend on the fields that change() overwrites, so both
  // are taken before it runs.
  const Vec2 anchored = anchoredIn(parent);
  const Box2 before = rectIn(parent);
  change();
  placeAnchoredIn(parent, anchored);
  // A new pivot shifts the box even at the same size: from 0.5 to 0, a width of 100 goes from
  // -50..50 to 0..100, and the children must move with it.
  layoutChildrenAfterResize(object(), before, rectIn(parent));
}

void UiRect::setAnchorMin(Vec2 a) {
  changeKeepingPosition([&] { anchorMin_ = a; });
}
void UiRect::setAnchorMax(Vec2 a) {
  changeKeepingPosition([&] { anchorMax_ = a; });
}
void UiRect::setAnchors(Vec2 min, Vec2 max) {
  changeKeepingPosition([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void UiRect::setPivot(Vec2 p) {
  changeKeepingPosition([&] { pivot_ = p; });
}
void UiRect::setSize(Vec2 s) {
  changeKeepingPosition([&] { size_ = s; });
}

void UiRect::followParent(const Box2& before, const Box2& after) {
  const Vec2 anchored = anchoredIn(before);
  const Box2 ownBefore = rectIn(before);
  placeAnchoredIn(after, anchored);
  layoutChildrenAfterResize(object(), ownBefore, rectIn(after));
}

void layoutChildrenAfterResize(GameObject& parent, const Box2& before, const Box2& after) {
  // Ends the recursion with followParent(): a child whose anchors share one point keeps its box,
  // so nothing below it needs to move.
  if (before == after) return;
  for (GameObject* child : parent.children())
    if (auto* rect = child->getComponent<UiRect>()) rect->followParent(before, after);
}

namespace {
// The x/y part of the local-to-world matrix: world.xy = linear * local.xy + origin.
struct Affine2 {
  float a, b, c, d;  // [a c; b d]
  Vec2 origin;
};
Affine2 affineOf(const GameObject& o) {
  const Mat4& m = o.localToWorld();
  return {m[0][0], m[0][1], m[1][0], m[1][1], Vec2(m[3][0], m[3][1])};
}
}  // namespace

bool screenPointToLocal(const UiRect& rect, Vec2 screenPoint, Vec2& out) {
  const Affine2 t = affineOf(rect.object());
  const float det = t.a * t.d - t.c * t.b;
  // A determinant near zero means the matrix has no usable inverse. `out` is left untouched
  // whenever the result is false.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  const Vec2 p = screenPoint - t.origin;
  const Vec2 local((t.d * p.x - t.c * p.y) / det, (-t.b * p.x + t.a * p.y) / det);
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  out = local;
  return true;
}

Box2 screenRectOf(const UiRect& rect) {
  const Affine2 t = affineOf(rect.object());
  const Box2 r = rect.localRect();
  // Starts inside out so that the first corner sets both bounds. All four corners are needed
  // because rotation can make any of them the extreme one.
  Box2 out{Vec2(INFINITY), Vec2(-INFINITY)};
  for (Vec2 corner : {r.min, Vec2(r.max.x, r.min.y), r.max, Vec2(r.min.x, r.max.y)}) {
    const Vec2 w(t.a * corner.x + t.c * corner.y + t.origin.x, t.b * corner.x + t.d * corner.y + t.origin.y);
    out.min = glm::min(out.min, w);
    out.max = glm::max(out.max, w);
  }
  return out;
}

}  // namespace eng
