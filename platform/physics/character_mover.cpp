/*
 * Clamps a mover's settings and hands its moves to the physics world, which does the sweeping and
 * reports whether anything was hit.
 */
#include "platform/physics/character_mover.h"

#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace eng {

void CharacterMover::setRadius(float r) {
  radius_ = std::max(0.0f, r);
  markChanged();
}

void CharacterMover::setHeight(float h) {
  height_ = std::max(0.0f, h);
  markChanged();
}

// No markChanged(): the skin is not part of the shape, and moveCharacter() reads it afresh at each
// move.
void CharacterMover::setSkinWidth(float w) { skinWidth_ = std::max(0.0f, w); }

ScaledShape CharacterMover::scaledShape(Vec3 worldScale) const {
  return scaledCapsule(center(), radius_, height_, 1, worldScale, true);
}

Vec3 CharacterMover::move(Vec3 delta) {
  hitLastMove_ = false;
  if (!world()) return Vec3(0);
  bool hit = false;
  const Vec3 moved = world()->impl().moveCharacter(*this, delta, hit);
  hitLastMove_ = hit;
  return moved;
}

}  // namespace eng
