// Bringing the Bullet world up to date with the scene: switches, roles, shapes, placements.
#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace eng {

namespace {

// Syncs the queued records in creation order, so that same-seed runs stay the same; a sync
// may queue more, which the next round takes. What `wait` names stays queued, in `kept`.
template <class Record, class Sync, class Wait>
void syncQueuedInOrder(std::vector<Record*>& queue, std::vector<Record*>& work, std::vector<Record*>& kept, Sync sync,
                       Wait wait) {
  while (!queue.empty()) {
    work.swap(queue);
    std::sort(work.begin(), work.end(), [](const Record* a, const Record* b) { return a->serial < b->serial; });
    for (Record* r : work) {
      if (!r->dead && wait(*r)) {
        kept.push_back(r);
        continue;
      }
      r->syncQueued = false;
      if (!r->dead) sync(*r);
    }
    work.clear();
  }
  queue.swap(kept);
}

template <class Record, class Sync>
void syncQueuedInOrder(std::vector<Record*>& queue, std::vector<Record*>& work, Sync sync) {
  std::vector<Record*> none;
  syncQueuedInOrder(queue, work, none, sync, [](const Record&) { return false; });
}

bool sameShape(const ScaledShape& a, const ScaledShape& b) {
  return a.kind == b.kind && a.offset == b.offset && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         a.halfSegment == b.halfSegment && a.axis == b.axis && a.upright == b.upright;
}

std::unique_ptr<btCollisionShape> makeShape(const ScaledShape& s) {
  constexpr float kMinExtent = 1e-4f;
  if (s.kind == WorldShape::Kind::Box) {
    const Vec3 h = glm::max(s.halfExtents, Vec3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(toBt(h));
    // Bullet keeps its margin inside the box; small boxes need a smaller one.
    box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
    return box;
  }
  const float r = std::max(s.radius, kMinExtent);
  const float length = 2.0f * s.halfSegment;
  switch (s.upright ? 1 : s.axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, length);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, length);
    default: return std::make_unique<btCapsuleShape>(r, length);
  }
}

// Half extents of a shape's box in its object's frame, for inertia.
Vec3 boxExtent(const ScaledShape& s) {
  if (s.kind == WorldShape::Kind::Box) return s.halfExtents;
  Vec3 e(s.radius);
  e[s.upright ? 1 : s.axis] += s.halfSegment;
  return e;
}

struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (obj->getUserIndex() == int(BulletOwner::Body) && !obj->isStaticOrKinematicObject() && !obj->isActive())
      obj->activate(true);
    return true;
  }
};

bool placedByItsObject(ColliderRole role) {
  return role == ColliderRole::Trigger || role == ColliderRole::StaticSolid || role == ColliderRole::Mover;
}

}  // namespace

void PhysicsWorldImpl::queueSync(ColliderRecord& r) {
  if (r.syncQueued || r.dead) return;
  r.syncQueued = true;
  colliderQueue_.push_back(&r);
}

void PhysicsWorldImpl::queueSync(BodyRecord& b) {
  if (b.syncQueued || b.dead) return;
  b.syncQueued = true;
  bodyQueue_.push_back(&b);
}

void PhysicsWorldImpl::watchObject(GameObject& object, ColliderRecord* collider, BodyRecord* body) {
  Watched& w = watched_[&object];
  if (collider) w.colliders.push_back(collider);
  if (body) w.body = body;
  object.watch();
}

void PhysicsWorldImpl::unwatchObject(GameObject& object, ColliderRecord* collider, BodyRecord* body) {
  auto it = watched_.find(&object);
  if (it == watched_.end()) return;
  Watched& w = it->second;
  if (collider) std::erase(w.colliders, collider);
  if (body && w.body == body) w.body = nullptr;
  if (w.colliders.empty() && !w.body) watched_.erase(it);
  object.unwatch();
}

// The scene lists the watched objects that moved (themselves or through a parent) or are
// going away. What follows them is looked at where its copy of the placement is stale: a
// body's own step writing it back leaves none, and a body's solid colliders follow the body.
void PhysicsWorldImpl::takeMovedObjects() {
  scene_.takeWatchedChanges(moved_);
  for (GameObject* o : moved_) {
    auto it = watched_.find(o);
    if (it == watched_.end()) continue;
    const uint64_t version = o->transformVersion();
    const bool going = o->pendingDestroy();
    for (ColliderRecord* r : it->second.colliders)
      if (going || (placedByItsObject(r->role) && r->seenTransform != version)) queueSync(*r);
    if (BodyRecord* b = it->second.body; b && (going || b->seenTransform != version)) queueSync(*b);
  }
}

void PhysicsWorldImpl::syncChanged(bool withBodies) {
  takeMovedObjects();
  syncQueuedInOrder(colliderQueue_, colliderWork_, [this](ColliderRecord& r) { syncCollider(r); });
  if (!withBodies) return;  // what the step itself moved: the bodies are where they are
  syncQueuedInOrder(bodyQueue_, bodyWork_, [this](BodyRecord& b) { syncBody(b); });
}

bool PhysicsWorldImpl::onlyMoved(const ColliderRecord& r) {
  const Collider& c = *r.component;
  const bool on = c.on_ && !r.object->pendingDestroy();
  return on == r.seenOn && c.offCount_ == r.offCount && c.changes_ == r.seenChanges;
}

void PhysicsWorldImpl::syncSolids() {
  takeMovedObjects();
  syncQueuedInOrder(
      colliderQueue_, colliderWork_, colliderKept_, [this](ColliderRecord& r) { syncCollider(r); },
      [](const ColliderRecord& r) { return r.role == ColliderRole::Trigger && onlyMoved(r); });
  syncQueuedInOrder(bodyQueue_, bodyWork_, [this](BodyRecord& b) { syncBody(b); });
}

BodyRecord* PhysicsWorldImpl::bodyOn(GameObject& object) const {
  RigidBody* rb = object.getComponent<RigidBody>();
  return rb ? rb->record_ : nullptr;
}

void PhysicsWorldImpl::syncCollider(ColliderRecord& r) {
  Collider& c = *r.component;
  const bool on = c.on_ && !r.object->pendingDestroy();
  const bool toggled = c.offCount_ != r.offCount;
  if (onlyMoved(r)) {
    // Only a move, which a body's own colliders follow through the body.
    if (r.role != ColliderRole::Off && r.role != ColliderRole::BodySolid &&
        r.object->transformVersion() != r.seenTransform)
      placeOwnObject(r, false);
    return;
  }
  r.seenOn = on;
  r.seenChanges = c.changes_;
  if (toggled) {
    // Switched off since the last look: its contacts end silently, whatever it does now.
    r.offCount = c.offCount_;
    r.contacts.clear();
  }

  BodyRecord* owner = (!r.isMover && !c.trigger_) ? bodyOn(*r.object) : nullptr;
  if (owner) markShapeDirty(*owner);  // even a solid collider that is off weighs in its inertia
  ColliderRole role = ColliderRole::Off;
  BodyRecord* body = nullptr;
  if (on) {
    if (r.isMover)
      role = ColliderRole::Mover;
    else if (c.trigger_)
      role = ColliderRole::Trigger;
    else if (owner && owner->component && owner->component->on_ && !r.object->pendingDestroy()) {
      role = ColliderRole::BodySolid;
      body = owner;
    } else
      role = ColliderRole::StaticSolid;
  }

  if (role != r.role || body != r.body || toggled) {
    leaveRole(r);
    enterRole(r, role, body);
  } else if (role == ColliderRole::BodySolid) {
    markShapeDirty(*r.body);
    touchPose(r);
  } else if (role != ColliderRole::Off) {
    placeOwnObject(r, true);
  }
}

void PhysicsWorldImpl::leaveRole(ColliderRecord& r) {
  switch (r.role) {
    case ColliderRole::Trigger:
      r.contacts.clear();
      removeTrigger(r);
      break;
    case ColliderRole::StaticSolid:
    case ColliderRole::Mover:
      if (r.role == ColliderRole::Mover) {
        std::erase(movers_, &r);
        r.neighbourhood.reset();
      }
      if (r.bullet && r.bullet->getBroadphaseHandle()) {
        noteSolid(*r.bullet, *r.object);
        world_.removeCollisionObject(r.bullet.get());
        wakeBodiesIn(r.bounds);  // what rested on it falls
      }
      r.bullet.reset();
      r.shape.reset();
      break;
    case ColliderRole::BodySolid: {
      auto& list = r.body->solids;
      list.erase(std::remove(list.begin(), list.end(), &r), list.end());
      markShapeDirty(*r.body);
      if (r.shape) r.body->retired.push_back(std::move(r.shape));  // the body may still point at it
      r.body = nullptr;
      break;
    }
    case ColliderRole::Off: break;
  }
  r.role = ColliderRole::Off;
  touchPose(r);
}

void PhysicsWorldImpl::enterRole(ColliderRecord& r, ColliderRole role, BodyRecord* body) {
  r.role = role;
  switch (role) {
    case ColliderRole::Trigger:
      placeOwnObject(r, true);
      addTrigger(r);
      break;
    case ColliderRole::StaticSolid: placeOwnObject(r, true); break;
    case ColliderRole::Mover:
      r.neighbourhood = std::make_unique<MoverNeighbourhood>();
      movers_.push_back(&r);
      placeOwnObject(r, true);
      break;
    case ColliderRole::BodySolid: {
      r.body = body;
      auto& list = body->solids;
      list.insert(std::upper_bound(list.begin(), list.end(), &r,
                                   [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; }),
                  &r);
      markShapeDirty(*body);
      touchPose(r);
      break;
    }
    case ColliderRole::Off: break;
  }
}

void PhysicsWorldImpl::placeOwnObject(ColliderRecord& r, bool shapeChanged) {
  GameObject& o = *r.object;
  r.seenTransform = o.transformVersion();
  const Quat rotation = o.rotation();
  const ScaledShape s = r.component->scaledShape(o.lossyScale());
  const bool rebuild = shapeChanged || !r.shape || !sameShape(s, r.scaled);
  r.scaled = s;
  const Aabb oldBounds = r.bounds;
  r.pose = placeShape(s, o.position(), rotation);
  r.bounds = boundsOf(r.pose);
  touchPose(r);
  r.poseBuilt = r.poseVersion;
  if (r.role == ColliderRole::Trigger) {
    placeTrigger(r);
    return;
  }

  const bool mover = r.role == ColliderRole::Mover;
  const bool wasInWorld = r.bullet && r.bullet->getBroadphaseHandle();
  if (wasInWorld) noteSolid(*r.bullet, o);
  std::unique_ptr<btCollisionShape> oldShape;
  if (rebuild) {
    if (!r.bullet) {
      r.bullet = std::make_unique<btCollisionObject>();
      r.bullet->setUserIndex(int(BulletOwner::Collider));
      r.bullet->setUserPointer(&r);
      r.bullet->setCollisionFlags(mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
      r.bullet->setFriction(0.6f);
      r.bullet->setRestitution(0.0f);
    }
    oldShape = std::move(r.shape);  // the pairs' contact state may still point at it
    r.shape = makeShape(s);
    r.bullet->setCollisionShape(r.shape.get());
    if (wasInWorld) forgetContacts(*r.bullet);
  }
  const btTransform t = toBt(r.pose.centre, s.upright ? identityQuat() : rotation);
  r.bullet->setWorldTransform(t);
  r.bullet->setInterpolationWorldTransform(t);
  if (!r.bullet->getBroadphaseHandle()) {
    world_.addCollisionObject(r.bullet.get(), mover ? kGroupMover : kGroupStatic, kGroupDynamic);
    // Never moved by Bullet: its bounds are refreshed here, not in Bullet's pass.
    r.bullet->setActivationState(ISLAND_SLEEPING);
  } else {
    world_.updateSingleAabb(r.bullet.get());
  }
  noteSolid(*r.bullet, o);
  if (wasInWorld) wakeBodiesIn(oldBounds);
  wakeBodiesIn(r.bounds);
}

void PhysicsWorldImpl::forgetContacts(btCollisionObject& object) {
  // Leaving the world and coming back would do the same, but Bullet finds a body to remove
  // by a linear search; the pairs stay and get new contact state for the new shape.
  broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(), &dispatcher_);
}

void PhysicsWorldImpl::wakeBodiesIn(const Aabb& box) {
  if (!mayBeAsleep_) return;
  WakeCallback cb;
  broadphase_.aabbTest(toBt(box.min), toBt(box.max), cb);
}

void PhysicsWorldImpl::syncBody(BodyRecord& b) {
  RigidBody& rb = *b.component;
  GameObject& o = *b.object;
  const bool on = rb.on_ && !o.pendingDestroy();
  // Movers meet kinematic bodies: they look again where one was and where it is.
  if (b.inWorld && b.body->isKinematicObject()) noteSolid(*b.body, o);
  struct NoteAfter {
    PhysicsWorldImpl& world;
    BodyRecord& b;
    ~NoteAfter() {
      if (b.inWorld && b.body->isKinematicObject()) world.noteSolid(*b.body, *b.object);
    }
  } noteAfter{*this, b};
  if (!on) {
    if (b.inWorld) {
      world_.removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    b.seenOn = false;
    return;
  }
  const bool firstLook = !b.seenOn;
  const bool settings = firstLook || rb.changes_ != b.seenChanges;
  const bool moved = firstLook || o.transformVersion() != b.seenTransform;
  if (moved) {
    const Vec3 s = o.lossyScale();
    if (s != b.scale) {
      b.scale = s;
      b.shapeDirty = true;  // rebuilt below
    }
  }
  const bool rebuilt = b.shapeDirty;
  if (rebuilt) rebuildBodyShape(b);
  const bool modeChanged = b.inWorld && rb.kinematic_ != b.kinematicInWorld;
  if (settings || rebuilt) applyMassAndMode(b);
  if (moved) {
    // Placed by code: the body goes there, keeping its velocity.
    b.body->setCenterOfMassTransform(toBt(o.position(), o.rotation()));
    // A kinematic body in the world gets its velocity from this move; anywhere else it jumped.
    if (!b.inWorld || firstLook) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.seenTransform = o.transformVersion();
    for (ColliderRecord* s : b.solids) touchPose(*s);
    b.body->activate(true);
  }
  updateWorldMembership(b, modeChanged);
  if (b.inWorld && (moved || rebuilt)) world_.updateSingleAabb(b.body.get());
  b.seenOn = true;
  b.seenChanges = rb.changes_;
}

void PhysicsWorldImpl::rebuildBodyShape(BodyRecord& b) {
  b.shapeDirty = false;
  // The old shapes outlive the swap: the pairs' contact state may still point at them.
  std::vector<std::unique_ptr<btCollisionShape>> old = std::move(b.retired);
  b.retired.clear();
  for (ColliderRecord* s : b.solids) {
    s->scaled = s->component->scaledShape(b.scale);
    if (s->shape) old.push_back(std::move(s->shape));
    s->shape = makeShape(s->scaled);
    touchPose(*s);
  }
  std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
  std::unique_ptr<btCompoundShape> compound;
  if (b.solids.empty()) {
    b.body->setCollisionShape(&emptyShape_);
  } else if (b.solids.size() == 1 && b.solids[0]->scaled.offset == Vec3(0)) {
    b.body->setCollisionShape(b.solids[0]->shape.get());
  } else {
    compound = std::make_unique<btCompoundShape>(false, int(b.solids.size()));
    for (ColliderRecord* s : b.solids) {
      btTransform local;
      local.setIdentity();
      local.setOrigin(toBt(s->scaled.offset));
      compound->addChildShape(local, s->shape.get());
    }
    b.body->setCollisionShape(compound.get());
  }
  b.compound = std::move(compound);
  if (b.inWorld && b.solids.empty()) {
    leaveWorld(b);  // touches nothing now; before the old shapes go
  } else if (b.inWorld) {
    forgetContacts(*b.body);  // before the old shapes go
    b.body->activate(true);
  }

  // Inertia of the box around every solid collider of the object, switched on or not, so
  // that a piece spins the same before and after its collider comes on. Per unit mass.
  Vec3 lo(0), hi(0);
  bool any = false;
  for (auto& comp : b.object->components()) {
    auto* c = componentAs<Collider>(comp.get());
    if (!c || c->isTrigger() || componentAs<CharacterMover>(c)) continue;
    const ScaledShape s = c->scaledShape(b.scale);
    const Vec3 e = boxExtent(s);
    lo = any ? glm::min(lo, s.offset - e) : s.offset - e;
    hi = any ? glm::max(hi, s.offset + e) : s.offset + e;
    any = true;
  }
  const Vec3 h = any ? glm::max((hi - lo) * 0.5f, Vec3(1e-3f)) : Vec3(0.5f);  // none: a unit cube
  b.inertia = Vec3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) / 3.0f;
}

void PhysicsWorldImpl::applyMassAndMode(BodyRecord& b) {
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  if (rb.kinematic_) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // Kinematic, not static: Bullet takes its velocity from how code moves it.
    body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(rb.mass_, toBt(b.inertia * rb.mass_));
  }
  body.updateInertiaTensor();
}

void PhysicsWorldImpl::updateWorldMembership(BodyRecord& b, bool forceReadd) {
  const bool want = !b.solids.empty();
  const bool kinematic = b.component->kinematic_;
  if (b.inWorld && !want) leaveWorld(b);
  if (b.inWorld && forceReadd) {
    world_.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  if (want && !b.inWorld) {
    world_.addRigidBody(b.body.get(), kinematic ? kGroupKinematic : kGroupDynamic,
                        kinematic ? kGroupDynamic : kMaskDynamic);
    b.inWorld = true;
    b.kinematicInWorld = kinematic;
    b.body->activate(true);
  }
}

void PhysicsWorldImpl::leaveWorld(BodyRecord& b) {
  btVector3 lo, hi;
  b.body->getAabb(lo, hi);
  world_.removeRigidBody(b.body.get());
  b.inWorld = false;
  wakeBodiesIn({toVec3(lo), toVec3(hi)});  // what rested on it falls
}

void PhysicsWorldImpl::markShapeDirty(BodyRecord& b) {
  b.shapeDirty = true;
  queueSync(b);
}

void PhysicsWorldImpl::touchPose(ColliderRecord& r) {
  ++r.poseVersion;
  if (r.poseQueued) return;
  r.poseQueued = true;
  poseChanged_.push_back(&r);
}

const WorldShape& PhysicsWorldImpl::poseOf(ColliderRecord& r) {
  if (r.poseBuilt != r.poseVersion && r.role == ColliderRole::BodySolid) {
    const btTransform& t = r.body->body->getWorldTransform();
    r.pose = placeShape(r.scaled, toVec3(t.getOrigin()), toQuat(t.getRotation()));
    r.bounds = boundsOf(r.pose);
  }
  r.poseBuilt = r.poseVersion;
  return r.pose;
}

}  // namespace eng
