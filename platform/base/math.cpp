/*
 * Rotation and vector helpers built on glm, with angles in degrees for the Euler and angle
 * functions and radians for rotateTowards(). Much of the code deals with degenerate input, such as
 * zero lengths, parallel vectors and cosines that rounding pushes past 1, which would otherwise
 * give NaN. The two Euler functions are a pair and must keep the same axis order.
 */
#include "platform/base/math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Quat quatFromEulerDegrees(Vec3 degrees) {
  const Vec3 r = degrees * kDegToRad;
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 eulerDegreesFromQuat(Quat q) {
  // Inverse of quatFromEulerDegrees (y * x * z order).
  const Mat4 m = glm::mat4_cast(q);
  const float m12 = m[2][1];  // row 1, column 2
  float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float y, z;
  // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis and
  // cannot be told apart, so y takes the whole turn and z is 0.
  if (std::abs(m12) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  // Negative angles move up by a full turn: a tilt of -30 comes back as 330.
  auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
  return Vec3(wrap(x * kRadToDeg), wrap(y * kRadToDeg), wrap(z * kRadToDeg));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  if (glm::length2(forward) < 1e-12f) return identityQuat();
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length2(r) < 1e-12f) {
    // Forward is parallel to up: pick any right axis.
    r = glm::cross(Vec3(1, 0, 0), f);
    // Still zero when forward lies along X itself, where Z serves instead.
    if (glm::length2(r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: x, y, z axes
  return glm::normalize(glm::quat_cast(basis));
}

Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) {
  const float lenA = glm::length(current);
  const float lenB = glm::length(target);
  // A vector this short has no usable direction to turn, so the move is a straight line.
  if (lenA < 1e-6f || lenB < 1e-6f) return moveTowards(current, target, maxLengthDelta);
  const Vec3 a = current / lenA;
  const Vec3 b = target / lenB;
  const float dot = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const float angle = std::acos(dot);
  const float newLen = lenA + std::clamp(lenB - lenA, -maxLengthDelta, maxLengthDelta);
  if (angle <= maxRadians || angle < 1e-6f) return b * newLen;
  Vec3 axis = glm::cross(a, b);
  if (glm::length2(axis) < 1e-12f) {
    // Opposite directions: turn about the world's up as far as it is perpendicular to a,
    // so that a level direction stays level.
    axis = Vec3(0, 1, 0) - a * a.y;
    if (glm::length2(axis) < 1e-12f) axis = glm::cross(a, Vec3(1, 0, 0));
  }
  axis = glm::normalize(axis);
  const Vec3 turned = glm::angleAxis(maxRadians, axis) * a;
  return glm::normalize(turned) * newLen;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  // The zero test keeps the division below defined even for a negative maxDistance.
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + d / dist * maxDistance;
}

float angleDegrees(Vec3 a, Vec3 b) {
  const float denom = std::sqrt(glm::length2(a) * glm::length2(b));
  if (denom < 1e-15f) return 0.0f;
  const float dot = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(dot) * kRadToDeg;
}

}  // namespace eng
