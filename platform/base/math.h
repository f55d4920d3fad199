#pragma once
// The engine's vector types. World convention: +X right, +Y up, +Z forward
// (a camera looking along its own +Z sees +X on its right).
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline Quat identityQuat() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat quatFromEulerDegrees(Vec3 degrees);
Vec3 eulerDegreesFromQuat(Quat q);

// Rotation whose +Z axis points along `forward` and whose +Y is as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

// Turns `current` toward `target` by at most maxRadians; the length moves by at most maxLengthDelta.
Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta);

// Moves `current` toward `target` by at most maxDistance, never past it.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);

// Unsigned angle between two vectors, in degrees.
float angleDegrees(Vec3 a, Vec3 b);

}  // namespace eng
