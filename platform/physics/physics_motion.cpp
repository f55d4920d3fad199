// Moving bodies: velocities before Bullet's step, our own integration for bodies outside the
// collision world, and placements written back to their objects.
#include <LinearMath/btTransformUtil.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"

namespace eng {

namespace {
Vec3 capped(Vec3 w, float maxSpeed) {
  const float speed2 = glm::length2(w);
  if (speed2 <= maxSpeed * maxSpeed) return w;
  return speed2 > 0 ? w * (maxSpeed / std::sqrt(speed2)) : w;
}
}  // namespace

void PhysicsWorldImpl::integrateVelocities(float dt) {
  for (auto& bp : bodies_) {
    BodyRecord& b = *bp;
    b.integrated = false;
    if (b.dead) continue;
    RigidBody& rb = *b.component;
    const Vec3 force = rb.force_, torque = rb.torque_;
    const bool woken = rb.wake_;
    // Each acts over one step only. Written only when set: thousands of resting bodies
    // would otherwise each dirty a cache line every step.
    if (force != Vec3(0)) rb.force_ = Vec3(0);
    if (torque != Vec3(0)) rb.torque_ = Vec3(0);
    if (woken) rb.wake_ = false;
    if (!b.seenOn) continue;
    ++stats.bodies;
    if (b.inWorld) ++stats.bodiesColliding;
    if (rb.kinematic_) continue;
    btRigidBody& body = *b.body;
    if (b.inWorld) {
      if (woken) body.activate(true);
      if (!body.isActive()) {
        if (!rb.sleeping_) rb.sleeping_ = true;
        ++stats.sleeping;
        continue;
      }
    }
    rb.sleeping_ = false;
    Vec3 v = rb.velocity_;
    Vec3 w = rb.angularVelocity_;
    if (rb.useGravity_) v += gravity * dt;
    v += force * (dt / rb.mass_);
    w += toVec3(body.getInvInertiaTensorWorld() * toBt(torque)) * dt;
    v /= 1.0f + rb.drag_ * dt;
    w /= 1.0f + rb.angularDrag_ * dt;
    w = capped(w, rb.maxAngularVelocity_);
    body.setLinearVelocity(toBt(v));
    body.setAngularVelocity(toBt(w));
    b.integrated = true;
  }
}

void PhysicsWorldImpl::integrateDetached(float dt) {
  // Outside the collision world nothing touches them: Bullet's own rule for placements.
  for (auto& bp : bodies_) {
    BodyRecord& b = *bp;
    if (!b.integrated || b.inWorld) continue;
    btRigidBody& body = *b.body;
    btTransform next;
    btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(), body.getAngularVelocity(),
                                        dt, next);
    body.proceedToTransform(next);
  }
}

void PhysicsWorldImpl::writeBack(float dt) {
  bool anyAsleep = false;
  for (auto& bp : bodies_) {
    BodyRecord& b = *bp;
    if (b.dead || !b.seenOn || b.component->kinematic_) continue;
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    const bool active = !b.inWorld || body.isActive();
    anyAsleep = anyAsleep || !active;
    if (!b.integrated && !active) continue;  // asleep all step
    // Contacts may have spun it past the cap too.
    const Vec3 w = capped(toVec3(body.getAngularVelocity()), rb.maxAngularVelocity_);
    body.setAngularVelocity(toBt(w));
    rb.velocity_ = toVec3(body.getLinearVelocity());
    rb.angularVelocity_ = w;
    rb.sleeping_ = !active;
    // Bullet lets a body sleep after gDeactivationTime below its sleeping speeds; ours may
    // sleep sooner, so that a landed pile stops costing while the next one is in the air.
    if (b.inWorld && active && body.getDeactivationTime() > 0 && sleepDelay > 0 && sleepDelay < gDeactivationTime)
      body.setDeactivationTime(body.getDeactivationTime() + dt * (gDeactivationTime / sleepDelay - 1));
    // Bullet's pass over the bounds skips bodies that fell asleep this step, after their last move.
    if (b.inWorld && !active) world_.updateSingleAabb(&body);
    const btTransform& t = body.getWorldTransform();
    b.object->setPositionAndRotation(toVec3(t.getOrigin()), toQuat(t.getRotation()));
    b.seenTransform = b.object->transformVersion();
    for (ColliderRecord* s : b.solids) touchPose(*s);
  }
  // Bodies fall asleep only in Bullet's step and wake when they join the world: until the
  // next step, nothing can be woken if none sleeps now.
  mayBeAsleep_ = anyAsleep;
}

}  // namespace eng
