#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace eng {

// --- the system ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<PhysicsWorldImpl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(Vec3 g) { impl_->gravity = g; }
float PhysicsWorld::sleepDelay() const { return impl_->sleepDelay; }
void PhysicsWorld::setSleepDelay(float seconds) { impl_->sleepDelay = std::max(0.0f, seconds); }
void PhysicsWorld::physicsStep(float dt) { impl_->step(dt); }
const PhysicsStepStats& PhysicsWorld::lastStepStats() const { return impl_->stats; }

// --- Bullet's step, without its own pass over the bounds ------------------------------

void StepWorld::performDiscreteCollisionDetection() {
  computeOverlappingPairs();
  if (btDispatcher* d = getDispatcher())
    d->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), getDispatchInfo(), d);
}

bool StepWorld::anythingAwake() const {
  // Static colliders and movers are put to sleep as they join and nothing wakes them.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->isActive()) return true;
  return false;
}

bool FamilyFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  if (oa->getUserIndex() == int(BulletOwner::Body)) std::swap(oa, ob);
  // Now ob is a body if either is; oa a collider of its own if the other is.
  if (ob->getUserIndex() != int(BulletOwner::Body) || oa->getUserIndex() != int(BulletOwner::Collider)) return true;
  const GameObject* body = static_cast<const BodyRecord*>(ob->getUserPointer())->object;
  const GameObject* collider = static_cast<const ColliderRecord*>(oa->getUserPointer())->object;
  return !collider->isDescendantOf(body);
}

// --- lifetime --------------------------------------------------------------------------

// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms,
// allocated and zeroed up front: about 4 MB touched before the first frame, 2 ms of a
// headless start. Past its pool Bullet takes each one from the heap, so a few hundred
// (what a scene at rest holds) cover the common case and the peaks still get theirs.
static btDefaultCollisionConstructionInfo smallCollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

constexpr int kSolverIterations = 5;

PhysicsWorldImpl::PhysicsWorldImpl(Scene& scene)
    : scene_(scene),
      config_(smallCollisionPools()),
      dispatcher_(&config_),
      broadphase_(&pairCache_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_) {
  // Gravity, damping and forces are ours (applied to velocities before each step), so that
  // bodies in and out of the collision world move by the same rule.
  world_.setGravity(btVector3(0, 0, 0));
  world_.getPairCache()->setOverlapFilterCallback(&familyFilter_);
  world_.setForceUpdateAllAabbs(false);
  world_.getDispatchInfo().m_useContinuous = false;
  // Half of Bullet's ten solver passes: our bodies are small loose pieces on the ground,
  // not tall stacks, and they settle, stack and sleep the same with five (the passes were
  // half of a landing step); warm starting carries each contact's impulse over between steps.
  world_.getSolverInfo().m_numIterations = kSolverIterations;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  for (auto& b : bodies_)
    if (b->inWorld) world_.removeRigidBody(b->body.get());
  for (auto& c : colliders_)
    if (c->bullet && c->bullet->getBroadphaseHandle()) world_.removeCollisionObject(c->bullet.get());
}

void PhysicsWorldImpl::addCollider(Collider& c) {
  if (c.record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->component = &c;
  rec->object = &c.object();
  rec->serial = nextSerial_++;
  rec->isMover = componentAs<CharacterMover>(&c) != nullptr;
  rec->offCount = c.offCount_;
  c.record_ = rec.get();
  touchPose(*rec);  // a new collider is news to the triggers around it
  queueSync(*rec);
  watchObject(*rec->object, rec.get(), nullptr);
  colliders_.push_back(std::move(rec));
}

void PhysicsWorldImpl::removeCollider(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  leaveRole(*r);
  r->role = ColliderRole::Off;
  unwatchObject(*r->object, r, nullptr);
  r->component = nullptr;
  r->dead = true;
  r->freeAfterPass = triggerPass_ + 1;
  anyDead_ = true;
  c.record_ = nullptr;
}

void PhysicsWorldImpl::addBody(RigidBody& b) {
  if (b.record_) return;
  auto rec = bodyRecordPool_.make();
  rec->component = &b;
  rec->object = &b.object();
  rec->serial = nextSerial_++;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape_, btVector3(1, 1, 1));
  info.m_friction = 0.6f;
  info.m_restitution = 0.0f;
  rec->body = bulletBodyPool_.make(info);
  // No world gravity (ours is applied to velocities) and no gyroscopic term, as for
  // bodies we integrate ourselves.
  rec->body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  rec->body->setGravity(btVector3(0, 0, 0));
  rec->body->setDamping(0, 0);
  rec->body->setUserIndex(int(BulletOwner::Body));
  rec->body->setUserPointer(rec.get());
  b.record_ = rec.get();
  queueSync(*rec);
  watchObject(*rec->object, nullptr, rec.get());
  bodies_.push_back(std::move(rec));
  touchColliders(b.object());
}

void PhysicsWorldImpl::removeBody(RigidBody& b) {
  BodyRecord* r = b.record_;
  if (!r) return;
  if (r->inWorld && r->body->isKinematicObject()) noteSolid(*r->body, *r->object);
  if (r->inWorld) world_.removeRigidBody(r->body.get());
  r->inWorld = false;
  unwatchObject(*r->object, nullptr, r);
  r->component = nullptr;
  r->dead = true;
  r->freeAfterPass = triggerPass_ + 1;
  anyDead_ = true;
  b.record_ = nullptr;
  // Its colliders become static ones (or go with their object) at the next sync.
  touchColliders(b.object());
}

void PhysicsWorldImpl::touchColliders(GameObject& object) {
  for (auto& c : object.components())
    if (auto* col = componentAs<Collider>(c.get())) col->markChanged();
}

// --- one step ----------------------------------------------------------------------------

void PhysicsWorldImpl::step(float dt) {
  stats = {};
  syncChanged(true);
  integrateVelocities(dt);
  if (world_.getNumCollisionObjects() > 0 && world_.anythingAwake()) {
    world_.stepSimulation(dt, 0, dt);
    world_.updateAabbs();  // where things are now: for triggers and the next step's pairs
  } else if (world_.getNumCollisionObjects() > 0) {
    // The tree's upkeep goes on as in a full step, so that later pairs come in the same order.
    world_.restingStep();
  }
  integrateDetached(dt);
  writeBack(dt);
  syncChanged(false);  // triggers and static colliders carried by what just moved
  detectTriggers();
  std::vector<TriggerEvent> events = std::move(events_);
  events_.clear();
  deliver(events);
  events.clear();
  events_ = std::move(events);  // keep the capacity
  compact();
}

void PhysicsWorldImpl::compact() {
  if (!anyDead_) return;
  anyDead_ = false;
  auto gone = [&](auto& rec) {
    if (!rec->dead) return false;
    if (rec->freeAfterPass > triggerPass_ || rec->syncQueued) {
      anyDead_ = true;  // a later pass frees it
      return false;
    }
    return true;
  };
  std::erase_if(colliders_, gone);
  std::erase_if(bodies_, gone);
}

}  // namespace eng
