#include "platform/physics/world_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

WorldShape WorldShape::box(Vec3 centre, Quat rotation, Vec3 halfExtents) {
  WorldShape s;
  s.kind = Kind::Box;
  s.centre = centre;
  s.rotation = rotation;
  s.halfExtents = glm::abs(halfExtents);
  return s;
}

WorldShape WorldShape::capsule(Vec3 a, Vec3 b, float radius) {
  WorldShape s;
  s.kind = Kind::Capsule;
  s.segmentA = a;
  s.segmentB = b;
  s.centre = (a + b) * 0.5f;
  s.radius = std::abs(radius);
  return s;
}

Aabb boundsOf(const WorldShape& s) {
  if (s.kind == WorldShape::Kind::Capsule) {
    const Vec3 r(s.radius);
    return {glm::min(s.segmentA, s.segmentB) - r, glm::max(s.segmentA, s.segmentB) + r};
  }
  const glm::mat3 m = glm::mat3_cast(s.rotation);
  // Extent along each world axis: |row| . halfExtents.
  Vec3 e;
  for (int i = 0; i < 3; ++i)
    e[i] = std::abs(m[0][i]) * s.halfExtents.x + std::abs(m[1][i]) * s.halfExtents.y +
           std::abs(m[2][i]) * s.halfExtents.z;
  return {s.centre - e, s.centre + e};
}

namespace {

// The box's bounding sphere settles most pairs before the exact test: a trigger's bounds
// take in many colliders far from its volume, or deep inside it. The margin keeps pairs
// near the boundary for the exact test.
constexpr float kSphereMargin = 1e-4f;

float pointSegmentDistance(Vec3 x, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(x - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(x - (a + ab * t));
}

// Separating-axis test of two oriented boxes: 15 axes. Touching counts as overlap.
// What is left of a gap once float rounding at this scale (metres from the origin) is
// allowed for: the answer it settles must hold exactly wherever the move leaves it.
float slackOf(float gap, float scale) { return std::max(0.0f, gap - 1e-3f - 1e-5f * scale); }

float scaleOf(const WorldShape& a, const WorldShape& b) {
  return glm::length(a.centre) + glm::length(b.centre) + a.radius + b.radius + glm::length(a.halfExtents) +
         glm::length(b.halfExtents);
}

OverlapAnswer boxesExactlyOverlap(const WorldShape& a, const WorldShape& b);

OverlapAnswer boxesOverlap(const WorldShape& a, const WorldShape& b) {
  const float reach = glm::length(a.halfExtents) + glm::length(b.halfExtents);
  const float d = glm::distance(a.centre, b.centre);
  if (d > reach * (1.0f + kSphereMargin)) return {false, slackOf(d - reach * (1.0f + kSphereMargin), scaleOf(a, b))};
  const OverlapAnswer exact = boxesExactlyOverlap(a, b);
  return {exact.touching, slackOf(exact.slack, scaleOf(a, b))};
}

// How deep the point lies inside the box (negative outside): the distance to its nearest face.
float depthIn(const glm::mat3& axes, const WorldShape& box, Vec3 p) {
  const Vec3 d = p - box.centre;
  float depth = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) depth = std::min(depth, box.halfExtents[i] - std::abs(glm::dot(d, axes[i])));
  return depth;
}

// The point of the box nearest to p.
Vec3 clampInto(const glm::mat3& axes, const WorldShape& box, Vec3 p) {
  const Vec3 d = p - box.centre;
  Vec3 out = box.centre;
  for (int i = 0; i < 3; ++i)
    out += axes[i] * std::clamp(glm::dot(d, axes[i]), -box.halfExtents[i], box.halfExtents[i]);
  return out;
}

// The slack before rounding: the widest gap along a face normal of either box when they are
// apart (0 if only an edge axis parts them); when they overlap, how deep a point of one lies
// inside the other (a ball that deep around it lies inside the other, and still holds the
// point while the two move less than its radius between them). The points tried are each
// centre and the point of each box nearest to the other's centre.
OverlapAnswer boxesExactlyOverlap(const WorldShape& a, const WorldShape& b) {
  const glm::mat3 ua = glm::mat3_cast(a.rotation);
  const glm::mat3 ub = glm::mat3_cast(b.rotation);
  const Vec3& ea = a.halfExtents;
  const Vec3& eb = b.halfExtents;
  // Near-parallel edges make the cross-product axes degenerate; the epsilon keeps them harmless.
  constexpr float kEps = 1e-6f;
  float R[3][3], AR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(ua[i], ub[j]);
      AR[i][j] = std::abs(R[i][j]) + kEps;
    }
  const Vec3 d = b.centre - a.centre;
  const float t[3] = {glm::dot(d, ua[0]), glm::dot(d, ua[1]), glm::dot(d, ua[2])};

  float gap = 0.0f;
  float bInsideA = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2];
    gap = std::max(gap, std::abs(t[i]) - (ea[i] + rb));
    bInsideA = std::min(bInsideA, ea[i] - std::abs(t[i]));
  }
  float aInsideB = std::numeric_limits<float>::max();
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j];
    const float along = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    gap = std::max(gap, std::abs(along) - (ra + eb[j]));
    aInsideB = std::min(aInsideB, eb[j] - std::abs(along));
  }
  if (gap > 0.0f) return {false, gap};
  // Axes A_i x B_j.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
      const float rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return {false, 0.0f};
    }
  }
  const float deepest = std::max({bInsideA, aInsideB, depthIn(ub, b, clampInto(ua, a, b.centre)),
                                  depthIn(ua, a, clampInto(ub, b, a.centre))});
  return {true, std::max(0.0f, deepest)};
}

// The sphere tests depend only on the distance from the box's centre to the capsule's
// segment, which moves no more than the segment's ends or the centre do.
OverlapAnswer capsuleBoxOverlap(const WorldShape& c, const WorldShape& b) {
  const float reach = glm::length(b.halfExtents);
  const float d = pointSegmentDistance(b.centre, c.segmentA, c.segmentB);
  const float margin = kSphereMargin * (c.radius + reach);
  if (d > c.radius + reach + margin) return {false, slackOf(d - (c.radius + reach + margin), scaleOf(c, b))};
  if (d + reach + margin <= c.radius) return {true, slackOf(c.radius - (d + reach + margin), scaleOf(c, b))};
  const Quat inv = glm::inverse(b.rotation);
  const Vec3 p = inv * (c.segmentA - b.centre);
  const Vec3 q = inv * (c.segmentB - b.centre);
  const float d2 = segmentBoxDistanceSquared(p, q, b.halfExtents);
  // The distance between segment and box moves no more than they do.
  const float gap = std::abs(std::sqrt(d2) - c.radius);
  return {d2 <= c.radius * c.radius, gap > margin ? slackOf(gap - margin, scaleOf(c, b)) : 0.0f};
}

OverlapAnswer capsulesOverlap(const WorldShape& a, const WorldShape& b) {
  const float r = a.radius + b.radius;
  const float d2 = segmentSegmentDistanceSquared(a.segmentA, a.segmentB, b.segmentA, b.segmentB);
  const float gap = std::abs(std::sqrt(d2) - r);
  return {d2 <= r * r, gap > kSphereMargin * r ? slackOf(gap - kSphereMargin * r, scaleOf(a, b)) : 0.0f};
}

}  // namespace

OverlapAnswer overlapWithSlack(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Box && b.kind == K::Box) return boxesOverlap(a, b);
  if (a.kind == K::Capsule && b.kind == K::Capsule) return capsulesOverlap(a, b);
  return a.kind == K::Capsule ? capsuleBoxOverlap(a, b) : capsuleBoxOverlap(b, a);
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) { return overlapWithSlack(a, b).touching; }

float separationSlack(const Aabb& a, const Aabb& b) {
  const Vec3 apart = glm::max(b.min - a.max, a.min - b.max);
  const float gap = std::max({apart.x, apart.y, apart.z});
  if (gap <= 0.0f) return 0.0f;
  const Vec3 far = glm::max(glm::max(glm::abs(a.min), glm::abs(a.max)), glm::max(glm::abs(b.min), glm::abs(b.max)));
  return slackOf(gap, 2.0f * glm::length(far));
}

float shapeDisplacement(const WorldShape& before, const WorldShape& after) {
  constexpr float kNever = std::numeric_limits<float>::infinity();
  if (before.kind != after.kind) return kNever;
  // A change of size moves each point by no more than the change: a world scale recomputed
  // from a turned parent differs in its last bits from one step to the next.
  if (after.kind == WorldShape::Kind::Box) {
    // A point at h from the centre moves by at most the centre's move, |R' - R| |h'| =
    // 2 sin(angle / 2) |h'| (the angle between the two rotations) and |h' - h|.
    const float dot = glm::dot(before.rotation, after.rotation);
    const float norms = glm::dot(before.rotation, before.rotation) * glm::dot(after.rotation, after.rotation);
    const float sinHalf = norms > 0.0f ? std::sqrt(std::max(0.0f, 1.0f - dot * dot / norms)) : 1.0f;
    return glm::distance(before.centre, after.centre) + 2.0f * sinHalf * glm::length(after.halfExtents) +
           glm::distance(before.halfExtents, after.halfExtents);
  }
  return std::max(glm::distance(before.segmentA, after.segmentA), glm::distance(before.segmentB, after.segmentB)) +
         std::abs(after.radius - before.radius);
}

float segmentBoxDistanceSquared(Vec3 p, Vec3 q, Vec3 h) {
  // The squared distance along the segment is convex and piecewise quadratic; its pieces
  // break where a coordinate crosses a face plane. Minimise each piece exactly.
  const Vec3 d = q - p;
  float ts[8];
  int n = 0;
  ts[n++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (float face : {-h[i], h[i]}) {
      const float t = (face - p[i]) / d[i];
      if (t > 0.0f && t < 1.0f) ts[n++] = t;
    }
  }
  ts[n++] = 1.0f;
  for (int i = 1; i < n; ++i)  // at most eight: insertion sort
    for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);

  float best = std::numeric_limits<float>::max();
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = ts[k], t1 = ts[k + 1];
    const float tm = 0.5f * (t0 + t1);
    // sum of (c + t*dd)^2 over the axes outside the box on this piece
    float A = 0, B = 0, C = 0;
    for (int i = 0; i < 3; ++i) {
      const float x = p[i] + tm * d[i];
      float c;
      if (x > h[i])
        c = p[i] - h[i];
      else if (x < -h[i])
        c = p[i] + h[i];
      else
        continue;
      A += d[i] * d[i];
      B += 2.0f * c * d[i];
      C += c * c;
    }
    auto f = [&](float t) { return std::max(0.0f, (A * t + B) * t + C); };
    best = std::min({best, f(t0), f(t1)});
    if (A > 0.0f) best = std::min(best, f(std::clamp(-B / (2.0f * A), t0, t1)));
  }
  return best;
}

float segmentSegmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  // Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
  constexpr float kEps = 1e-12f;
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s, t;
  if (a <= kEps && e <= kEps) return glm::dot(r, r);
  if (a <= kEps) {
    s = 0.0f;
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      t = 0.0f;
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

}  // namespace eng
