// The character mover: convex sweeps of its capsule against the solid world, sliding along
// what it meets.
#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"

namespace eng {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-6f;  // world units

// Closest blocking hit: static colliders, kinematic bodies and other movers, never what the
// mover carries (its own object and its children). A surface the capsule moves away from (or along) does not block, so
// that a mover that starts inside something can leave it.
struct MoverSweep : btCollisionWorld::ClosestConvexResultCallback {
  MoverSweep(const btVector3& from, const btVector3& to, const GameObject* self)
      : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (BulletOwner(obj->getUserIndex())) {
      case BulletOwner::Collider: return !carried(static_cast<const ColliderRecord*>(obj->getUserPointer())->object);
      case BulletOwner::Body:
        return obj->isKinematicObject() && !carried(static_cast<const BodyRecord*>(obj->getUserPointer())->object);
      case BulletOwner::None: return false;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction_) >= -1e-4f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }

 private:
  bool carried(const GameObject* o) const { return o == self_ || o->isDescendantOf(self_); }

  const GameObject* self_;
  btVector3 direction_;
};

}  // namespace

Vec3 PhysicsWorldImpl::moveCharacter(CharacterMover& mover, Vec3 delta, bool& hit) {
  hit = false;
  ColliderRecord* r = mover.record_;
  if (!r) return Vec3(0);
  syncChanged(true);  // sweep against where things stand now
  if (r->role != ColliderRole::Mover || !r->shape) return Vec3(0);

  const auto* shape = static_cast<const btConvexShape*>(r->shape.get());
  const float skin = mover.skinWidth();
  const Vec3 start = r->pose.centre;
  Vec3 pos = start;
  Vec3 remaining = delta;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = glm::length(remaining);
    if (length < kMinMove) break;
    const Vec3 dir = remaining / length;
    // Cast a skin width further than the move, so that a move ending right at a surface
    // still stops a skin width short of it.
    const float castLength = length + skin;
    const btVector3 from = toBt(pos), to = toBt(pos + dir * castLength);
    MoverSweep sweep(from, to, r->object);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    world_.convexSweepTest(shape, a, b, sweep);
    if (!sweep.hasHit()) {
      pos += remaining;
      break;
    }
    hit = true;
    const float travel = std::clamp(sweep.m_closestHitFraction * castLength - skin, 0.0f, length);
    pos += dir * travel;
    // Slide: what is left of the move, without its part into the surface.
    const Vec3 n = glm::normalize(toVec3(sweep.m_hitNormalWorld));
    Vec3 rest = remaining - dir * travel;
    rest -= n * glm::dot(rest, n);
    remaining = rest;
  }

  const Vec3 moved = pos - start;
  if (glm::length2(moved) > 0.0f) {
    GameObject& o = *r->object;
    o.setPosition(o.position() + moved);
    placeOwnObject(*r, false);  // later sweeps of this step see it where it is
  }
  return moved;
}

}  // namespace eng
