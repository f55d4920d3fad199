/*
 * Holds a body's settings, velocities and pending forces in plain fields and makes no Bullet calls
 * itself. Settings go through markChanged(), which lists the body's record for the world's next
 * sync; forces and velocities just change their field and ask for a wake. awake() must have
 * registered the body before anything can be queued.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace eng {

namespace {
// NaN and both infinities become 0, so an infinite limit means 0, not unlimited.
float nonNegative(float x) { return std::isfinite(x) ? std::max(0.0f, x) : 0.0f; }
}  // namespace

void RigidBody::setMass(float kg) {
  // Zero or negative mass is raised to kMinMass; a non-finite one becomes 1.
  mass_ = std::isfinite(kg) ? std::max(kMinMass, kg) : 1.0f;
  markChanged();
}

void RigidBody::setKinematic(bool on) {
  // Setting the same mode again must not wipe the velocities and pending forces.
  if (kinematic_ == on) return;
  kinematic_ = on;
  // Either way the body stops where it is.
  velocity_ = Vec3(0);
  angularVelocity_ = Vec3(0);
  force_ = Vec3(0);
  torque_ = Vec3(0);
  markChanged();
}

void RigidBody::setUseGravity(bool on) {
  useGravity_ = on;
  wake_ = true;
  markChanged();
}

void RigidBody::setDrag(float perSecond) {
  drag_ = nonNegative(perSecond);
  markChanged();
}

void RigidBody::setAngularDrag(float perSecond) {
  angularDrag_ = nonNegative(perSecond);
  markChanged();
}

void RigidBody::setMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ = nonNegative(radiansPerSecond);
  markChanged();
}

void RigidBody::addForce(Vec3 force) {
  if (kinematic_) return;
  force_ += force;
  wake_ = true;
}

void RigidBody::addTorque(Vec3 torque) {
  if (kinematic_) return;
  torque_ += torque;
  wake_ = true;
}

void RigidBody::setVelocity(Vec3 v) {
  if (kinematic_) return;
  velocity_ = v;
  wake_ = true;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (kinematic_) return;
  angularVelocity_ = w;
  wake_ = true;
}

void RigidBody::wakeUp() { wake_ = true; }

void RigidBody::awake() {
  world_ = &scene().system<PhysicsWorld>();
  world_->impl().addBody(*this);
}

void RigidBody::markChanged() {
  // Counted even when there is no record to queue.
  ++changes_;
  if (record_) world_->impl().queueSync(*record_);
}

void RigidBody::onEnable() {
  on_ = true;
  if (record_) world_->impl().queueSync(*record_);
  // With the body on or off, a solid collider here is part of its shape or a static object of its
  // own.
  PhysicsWorldImpl::touchColliders(object());
}

void RigidBody::onDisable() {
  on_ = false;
  if (record_) world_->impl().queueSync(*record_);
  PhysicsWorldImpl::touchColliders(object());
}

void RigidBody::onDestroy() {
  if (world_) world_->impl().removeBody(*this);
  world_ = nullptr;
}

}  // namespace eng
