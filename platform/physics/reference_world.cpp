/*
 * Runs a stock Bullet world beside a list of triggers that are not added to it. Bodies and
 * triggers are addressed by their place in lists that only grow, so an index stays good for the
 * life of the world. A step advances Bullet, limits the spin of the bodies, then compares each
 * trigger's contacts with the sorted list kept from the step before to count enters and exits.
 */
#include "platform/physics/reference_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/bullet_convert.h"

namespace eng {

class ReferenceWorldImpl {
 public:
  struct Trigger {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    std::vector<const btCollisionObject*> touching;  // sorted
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Points at the four members above, so it must be declared after them: built last, destroyed
  // first.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<Trigger> triggers;
  int enters = 0, exits = 0, touching = 0;

  // The bodies are declared after the world and so freed before it; left in, they would be
  // dangling pointers when the world's own destructor walks its objects.
  ~ReferenceWorldImpl() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& s : statics) world.removeRigidBody(s.get());
  }

  btBoxShape* box(Vec3 size) {
    auto s = std::make_unique<btBoxShape>(toBt(size * 0.5f));
    // A tenth of the thinnest side, at most 0.04: a 1 x 1 x 0.2 box gets 0.02, a unit cube 0.04.
    s->setMargin(std::min(0.04f, 0.1f * std::min({size.x, size.y, size.z})));
    auto* raw = s.get();
    shapes.push_back(std::move(s));
    return raw;
  }
};

namespace {
struct CollectContacts : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::vector<const btCollisionObject*>* out = nullptr;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet may hand over the tested object on either side. This runs per contact point, so the
    // same collider can be pushed several times; step() removes the repeats.
    const btCollisionObject* other = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    out->push_back(other);
    return 0;
  }
};
}  // namespace

ReferenceWorld::ReferenceWorld(Vec3 gravity) : impl_(std::make_unique<ReferenceWorldImpl>()) {
  impl_->world.setGravity(toBt(gravity));
}
ReferenceWorld::~ReferenceWorld() = default;

void ReferenceWorld::addStaticBox(Vec3 position, Vec3 size) {
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, impl_->box(size));
  info.m_startWorldTransform.setOrigin(toBt(position));
  auto body = std::make_unique<btRigidBody>(info);
  impl_->world.addRigidBody(body.get());
  impl_->statics.push_back(std::move(body));
}

int ReferenceWorld::addBox(Vec3 position, Vec3 size, float mass, bool colliding) {
  btBoxShape* shape = impl_->box(size);
  btVector3 inertia;
  shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform.setOrigin(toBt(position));
  info.m_friction = 0.6f;
  auto body = std::make_unique<btRigidBody>(info);
  // Bullet wants group and mask to agree both ways, so a mask of 0 ends pairs with everything and
  // hides the body from the trigger tests too, while it still moves under forces.
  impl_->world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter,
                            colliding ? btBroadphaseProxy::AllFilter : 0);
  impl_->bodies.push_back(std::move(body));
  return int(impl_->bodies.size()) - 1;
}

void ReferenceWorld::setColliding(int index, bool on) {
  btRigidBody* b = impl_->bodies[size_t(index)].get();
  // The filter is given on adding, so the body goes out and back in. Its index holds, as the list
  // of bodies is untouched.
  impl_->world.removeRigidBody(b);
  impl_->world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, on ? btBroadphaseProxy::AllFilter : 0);
  b->activate(true);
}

void ReferenceWorld::applyForce(int index, Vec3 force) {
  btRigidBody* b = impl_->bodies[size_t(index)].get();
  // Applying a force does not wake a sleeping body by itself.
  b->activate();
  b->applyCentralForce(toBt(force));
}

void ReferenceWorld::applyTorque(int index, Vec3 torque) {
  btRigidBody* b = impl_->bodies[size_t(index)].get();
  b->activate();
  b->applyTorque(toBt(torque));
}

Vec3 ReferenceWorld::position(int index) const {
  return toVec3(impl_->bodies[size_t(index)]->getWorldTransform().getOrigin());
}

namespace {
// A trigger of any shape: a collision object that reports contacts and pushes nothing.
int addTrigger(ReferenceWorldImpl& impl, std::unique_ptr<btCollisionShape> shape) {
  ReferenceWorldImpl::Trigger t;
  t.shape = std::move(shape);
  t.object = std::make_unique<btCollisionObject>();
  t.object->setCollisionShape(t.shape.get());
  t.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  impl.triggers.push_back(std::move(t));
  return int(impl.triggers.size()) - 1;
}
}  // namespace

int ReferenceWorld::addTriggerBox(Vec3 position, Vec3 size) {
  const int index = addTrigger(*impl_, std::make_unique<btBoxShape>(toBt(size * 0.5f)));
  moveTrigger(index, position);
  return index;
}

int ReferenceWorld::addTriggerCapsule(Vec3 position, float radius, float height) {
  // Bullet's capsule height runs between the sphere centres: radius 0.5 and height 2 give 1. A
  // height below two radii gives a sphere.
  const int index = addTrigger(*impl_, std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius)));
  moveTrigger(index, position);
  return index;
}

void ReferenceWorld::moveTrigger(int index, Vec3 position) {
  btTransform t;
  t.setIdentity();
  t.setOrigin(toBt(position));
  impl_->triggers[size_t(index)].object->setWorldTransform(t);
}

void ReferenceWorld::step(float dt, float maxAngularSpeed) {
  ReferenceWorldImpl& w = *impl_;
  // Zero substeps makes Bullet take a single step of dt itself, with no leftover time carried
  // over.
  w.world.stepSimulation(dt, 0, dt);
  for (auto& b : w.bodies) {
    const btVector3 av = b->getAngularVelocity();
    const btScalar speed = av.length();
    if (speed > maxAngularSpeed) b->setAngularVelocity(av * (maxAngularSpeed / speed));
  }
  w.enters = w.exits = w.touching = 0;
  std::vector<const btCollisionObject*> now;
  for (auto& t : w.triggers) {
    now.clear();
    CollectContacts cb;
    cb.self = t.object.get();
    cb.out = &now;
    w.world.contactTest(t.object.get(), cb);
    // Sorted by address because set_difference needs both sides in the same order. With A and B
    // before and B and C now, C is one enter, A one exit, and two are touching.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<const btCollisionObject*> diff;
    std::set_difference(now.begin(), now.end(), t.touching.begin(), t.touching.end(), std::back_inserter(diff));
    w.enters += int(diff.size());
    diff.clear();
    std::set_difference(t.touching.begin(), t.touching.end(), now.begin(), now.end(), std::back_inserter(diff));
    w.exits += int(diff.size());
    t.touching = now;
    w.touching += int(now.size());
  }
}

int ReferenceWorld::touching() const { return impl_->touching; }
int ReferenceWorld::enters() const { return impl_->enters; }
int ReferenceWorld::exits() const { return impl_->exits; }

}  // namespace eng
