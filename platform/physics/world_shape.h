#pragma once
#include "platform/base/math.h"

namespace eng {

// A collider's volume in world space, for exact overlap tests. Plain data, no engine state.
struct WorldShape {
  enum class Kind { Box, Capsule };
  Kind kind = Kind::Box;
  Vec3 centre{0, 0, 0};
  // Box: its orientation and half extents along its own axes.
  Quat rotation{1, 0, 0, 0};
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  // Capsule: the segment between its two cap centres (equal for a sphere) and its radius.
  Vec3 segmentA{0, 0, 0};
  Vec3 segmentB{0, 0, 0};
  float radius = 0.5f;

  static WorldShape box(Vec3 centre, Quat rotation, Vec3 halfExtents);
  static WorldShape capsule(Vec3 a, Vec3 b, float radius);
};

struct Aabb {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
};

Aabb boundsOf(const WorldShape& s);

// True when the two volumes touch or overlap (distance <= 0). Exact for boxes and capsules.
bool shapesOverlap(const WorldShape& a, const WorldShape& b);

// shapesOverlap's answer, and how far the two may move between them (what each moved, as
// shapeDisplacement measures, added up), neither changing size, with that answer still
// right: a trigger creeping among colliders far outside or well inside it need not test
// them again. 0 where the answer was close.
struct OverlapAnswer {
  bool touching = false;
  float slack = 0.0f;  // world units
};
OverlapAnswer overlapWithSlack(const WorldShape& a, const WorldShape& b);
// How far two boxes that do not overlap may move between them (each face moves no farther
// than the shape it bounds) and still not overlap, rounding allowed for. 0 when they overlap.
float separationSlack(const Aabb& a, const Aabb& b);
// No point of the shape moved farther than this from `before` to `after` (for a capsule the
// farther segment end, for a box a bound over its corners, each plus the change of size), as
// overlapWithSlack counts it. Infinite when its kind changed.
float shapeDisplacement(const WorldShape& before, const WorldShape& after);

// Squared distance between the segment [p, q] and an axis-aligned box centred at the origin.
float segmentBoxDistanceSquared(Vec3 p, Vec3 q, Vec3 halfExtents);
// Squared distance between segments [p1, q1] and [p2, q2].
float segmentSegmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);

}  // namespace eng
