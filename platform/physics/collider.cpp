/*
 * Turns collider settings into world volumes and tells the physics world when they change.
 * Settings are first scaled into a shape in the object's frame, which placeShape() then rotates
 * and moves into the world. Setters and switches touch nothing in Bullet: they update counters or
 * flags and queue the collider's record, and the world compares those with what it last saw when
 * it syncs.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace eng {

WorldShape placeShape(const ScaledShape& s, Vec3 position, Quat rotation) {
  // The offset is already scaled and turns with the object even for an upright capsule, whose axis
  // alone ignores the rotation.
  const Vec3 centre = position + rotation * s.offset;
  if (s.kind == WorldShape::Kind::Box) return WorldShape::box(centre, rotation, s.halfExtents);
  Vec3 axis(0, 0, 0);
  axis[s.upright ? 1 : std::clamp(s.axis, 0, 2)] = 1.0f;
  if (!s.upright) axis = rotation * axis;
  return WorldShape::capsule(centre - axis * s.halfSegment, centre + axis * s.halfSegment, s.radius);
}

void Collider::setTrigger(bool on) {
  if (!canBeTrigger() || trigger_ == on) return;
  trigger_ = on;
  markChanged();
}

void Collider::setCenter(Vec3 c) {
  center_ = c;
  markChanged();
}

RigidBody* Collider::attachedBody() const { return object().getComponent<RigidBody>(); }

WorldShape Collider::worldShapeAt(Vec3 position, Quat rotation, Vec3 worldScale) const {
  return placeShape(scaledShape(worldScale), position, rotation);
}

WorldShape Collider::currentWorldShape() const {
  const GameObject& o = object();
  return worldShapeAt(o.position(), o.rotation(), o.lossyScale());
}

void Collider::awake() {
  world_ = &scene().system<PhysicsWorld>();
  world_->impl().addCollider(*this);
}

void Collider::markChanged() {
  ++changes_;
  if (record_) world_->impl().queueSync(*record_);
}

void Collider::onEnable() {
  on_ = true;
  if (record_) world_->impl().queueSync(*record_);
}

void Collider::onDisable() {
  on_ = false;
  // Counted as well as flagged: off and on again between two syncs leaves on_ as it was, and only
  // the count tells the world to drop the old contacts.
  ++offCount_;
  if (record_) world_->impl().queueSync(*record_);
}

void Collider::onDestroy() {
  if (world_) world_->impl().removeCollider(*this);
  world_ = nullptr;
}

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  markChanged();
}

ScaledShape BoxCollider::scaledShape(Vec3 worldScale) const {
  ScaledShape s;
  s.kind = WorldShape::Kind::Box;
  s.offset = center() * worldScale;
  // A mirroring scale must not give negative extents: size 1 under scale -2 has half extent 1,
  // while the offset keeps its sign.
  s.halfExtents = glm::abs(size_ * worldScale) * 0.5f;
  return s;
}

void CapsuleCollider::setRadius(float r) {
  radius_ = std::max(0.0f, r);
  markChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = std::max(0.0f, h);
  markChanged();
}

void CapsuleCollider::setDirection(int32_t axis) {
  direction_ = std::clamp(axis, 0, 2);
  markChanged();
}

// A capsule along local axis `axis`: the radius scales with the larger of the other two axes.
ScaledShape scaledCapsule(Vec3 center, float radius, float height, int axis, Vec3 scale, bool upright) {
  const Vec3 a = glm::abs(scale);
  const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
  ScaledShape s;
  s.kind = WorldShape::Kind::Capsule;
  s.offset = center * scale;
  s.axis = axis;
  s.upright = upright;
  s.radius = radius * std::max(a[o1], a[o2]);
  // Radius 0.5 and height 2 unscaled leave 1 - 0.5 = 0.5. With the width scaled by 3 the radius is
  // 1.5, and 1 - 1.5 clamps to 0: a sphere.
  s.halfSegment = std::max(0.0f, 0.5f * height * a[axis] - s.radius);
  return s;
}

ScaledShape CapsuleCollider::scaledShape(Vec3 worldScale) const {
  return scaledCapsule(center(), radius_, height_, direction_, worldScale, false);
}

}  // namespace eng
