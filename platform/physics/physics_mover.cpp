// The character mover: convex sweeps of its capsule against the solid world, sliding along
// what it meets.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"

namespace eng {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-6f;  // world units

bool carriedBy(const GameObject* o, const GameObject* self) { return o == self || o->isDescendantOf(self); }

// What blocks a mover: static colliders, kinematic bodies and other movers, never what the
// mover carries (its own object and its children). `serial` is the record's creation order.
bool blocksMover(const btCollisionObject& obj, const GameObject* self, uint64_t& serial) {
  switch (BulletOwner(obj.getUserIndex())) {
    case BulletOwner::Collider: {
      const auto* r = static_cast<const ColliderRecord*>(obj.getUserPointer());
      serial = r->serial;
      return !carriedBy(r->object, self);
    }
    case BulletOwner::Body: {
      const auto* b = static_cast<const BodyRecord*>(obj.getUserPointer());
      serial = b->serial;
      return obj.isKinematicObject() && !carriedBy(b->object, self);
    }
    case BulletOwner::None: return false;
  }
  return false;
}

// Closest blocking hit. A surface the capsule moves away from (or along) does not block, so
// that a mover that starts inside something can leave it.
struct MoverSweep : btCollisionWorld::ClosestConvexResultCallback {
  MoverSweep(const btVector3& from, const btVector3& to, const GameObject* self)
      : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    uint64_t serial = 0;
    return blocksMover(*static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, serial);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction_) >= -1e-4f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }

 private:
  const GameObject* self_;
  btVector3 direction_;
};

// The ray of the cast's centre against the object's bounds grown by the cast shape's own:
// the test by which Bullet's broadphase picks what a convex sweep looks at.
struct SweepRay {
  SweepRay(const btVector3& from, const btVector3& to) : from(from) {
    const btVector3 along = to - from;
    const btVector3 dir = along.fuzzyZero() ? btVector3(0, 0, 0) : along.normalized();
    for (int i = 0; i < 3; ++i) {
      inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      signs[i] = inverse[i] < 0;
    }
    lambdaMax = dir.dot(along);
  }
  bool meets(const btCollisionObject& o, const btVector3& castLo, const btVector3& castHi) const {
    btVector3 lo, hi;
    broadphaseBounds(o, lo, hi);
    const btVector3 bounds[2] = {lo - castHi, hi - castLo};
    btScalar tmin = 1;
    return btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax);
  }

  btVector3 from;
  btVector3 inverse;
  unsigned int signs[3];
  btScalar lambdaMax;
};

}  // namespace

Vec3 PhysicsWorldImpl::moveCharacter(CharacterMover& mover, Vec3 delta, bool& hit) {
  hit = false;
  ColliderRecord* r = mover.record_;
  if (!r) return Vec3(0);
  syncSolids();  // sweep against where things stand now
  if (r->role != ColliderRole::Mover || !r->shape) return Vec3(0);

  const auto* shape = static_cast<const btConvexShape*>(r->shape.get());
  const float skin = mover.skinWidth();
  const Vec3 start = r->pose.centre;

  // Every sweep of this move stays within the move's length and a skin width of the start.
  btTransform at;
  at.setIdentity();
  at.setOrigin(toBt(start));
  btVector3 reachLo, reachHi;
  shape->getAabb(at, reachLo, reachHi);
  const float reach = glm::length(delta) + skin;
  reachLo -= btVector3(reach, reach, reach);
  reachHi += btVector3(reach, reach, reach);
  MoverNeighbourhood& near = *r->neighbourhood;
  if (!near.covers(reachLo, reachHi))
    near.gather(broadphase_, reachLo, reachHi,
                [self = r->object](const btCollisionObject& o, uint64_t& serial) { return blocksMover(o, self, serial); });

  // The cast shape's bounds about its centre, as Bullet's sweep takes them.
  btVector3 castLo, castHi;
  {
    btTransform identity;
    identity.setIdentity();
    shape->calculateTemporalAabb(identity, btVector3(0, 0, 0), btVector3(0, 0, 0), 1.0f, castLo, castHi);
  }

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
    const SweepRay ray(from, to);
    for (const MoverNeighbourhood::Candidate& c : near.candidates()) {
      if (sweep.m_closestHitFraction == 0) break;  // nothing comes closer
      btCollisionObject* o = c.object;
      if (!ray.meets(*o, castLo, castHi) || !sweep.needsCollision(o->getBroadphaseHandle())) continue;
      btCollisionWorld::objectQuerySingle(shape, a, b, o, o->getCollisionShape(), o->getWorldTransform(), sweep, 0);
    }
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

void PhysicsWorldImpl::noteSolid(const btCollisionObject& o, const GameObject& owner) {
  if (movers_.empty()) return;
  btVector3 lo, hi;
  broadphaseBounds(o, lo, hi);
  for (ColliderRecord* m : movers_)
    if (!carriedBy(&owner, m->object)) m->neighbourhood->noteChange(lo, hi);
}

}  // namespace eng
