// Trigger enter and exit: candidates from the broadphase (bounds as of the end of the step),
// exact shape tests only where something moved since the last test, reports in a fixed order.
#include <algorithm>
#include <limits>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/game_object.h"

namespace eng {

namespace {

struct CandidateCollector : btBroadphaseAabbCallback {
  const GameObject* self = nullptr;
  std::vector<ColliderRecord*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    switch (BulletOwner(obj->getUserIndex())) {
      case BulletOwner::Collider: {
        auto* r = static_cast<ColliderRecord*>(obj->getUserPointer());
        if (r->object != self) out->push_back(r);
        break;
      }
      case BulletOwner::Body: {
        auto* b = static_cast<BodyRecord*>(obj->getUserPointer());
        if (b->object != self) out->insert(out->end(), b->solids.begin(), b->solids.end());
        break;
      }
      case BulletOwner::None: break;
    }
    return true;
  }
};

struct TriggerCollector : btDbvt::ICollide {
  const GameObject* self = nullptr;
  std::vector<ColliderRecord*>* out = nullptr;
  void Process(const btDbvtNode* leaf) override {
    auto* r = static_cast<ColliderRecord*>(leaf->data);
    if (r->object != self) out->push_back(r);
  }
};

// Tells the triggers near a change about it: the changed collider's contacts with them are
// the only ones it can have changed.
struct ChangeNotifier : btDbvt::ICollide {
  ColliderRecord* changed = nullptr;
  void Process(const btDbvtNode* leaf) override {
    auto* trigger = static_cast<ColliderRecord*>(leaf->data);
    if (trigger != changed && !trigger->awake && trigger->object != changed->object)
      trigger->nearChanges.push_back(changed);
  }
};

bool bySerial(const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; }

constexpr float kNoSlack = std::numeric_limits<float>::infinity();

// A move as measured, made a little longer: slack spent step by step must never be
// overspent by rounding.
float movedWithRounding(float moved) { return moved * 1.001f + 1e-4f; }

Aabb merged(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

btDbvtVolume volumeOf(const Aabb& box) { return btDbvtVolume::FromMM(toBt(box.min), toBt(box.max)); }

}  // namespace

// Triggers keep their bounds in a tree of their own, so that finding the triggers that meet
// one costs as much as the meetings, not a look at every other trigger.
void PhysicsWorldImpl::addTrigger(ColliderRecord& r) {
  if (!r.triggerLeaf) r.triggerLeaf = triggerTree_.insert(volumeOf(r.bounds), &r);
  triggers_.insert(std::upper_bound(triggers_.begin(), triggers_.end(), &r, bySerial), &r);
}

void PhysicsWorldImpl::removeTrigger(ColliderRecord& r) {
  if (r.triggerLeaf) triggerTree_.remove(r.triggerLeaf);
  r.triggerLeaf = nullptr;
  auto it = std::lower_bound(triggers_.begin(), triggers_.end(), &r, bySerial);
  if (it != triggers_.end() && *it == &r) triggers_.erase(it);
}

void PhysicsWorldImpl::placeTrigger(ColliderRecord& r) {
  if (!r.triggerLeaf) return;  // not yet in the tree: addTrigger puts it there
  btDbvtVolume volume = volumeOf(r.bounds);
  triggerTree_.update(r.triggerLeaf, volume);
}

void PhysicsWorldImpl::gatherCandidates(ColliderRecord& trigger, std::vector<ColliderRecord*>& out) {
  out.clear();
  // Solid colliders, bodies and movers: the Bullet broadphase.
  CandidateCollector collect;
  collect.self = trigger.object;
  collect.out = &out;
  broadphase_.aabbTest(toBt(trigger.bounds.min), toBt(trigger.bounds.max), collect);
  // Other triggers: their own tree.
  TriggerCollector triggers;
  triggers.self = trigger.object;
  triggers.out = &out;
  triggerTree_.collideTV(triggerTree_.m_root, volumeOf(trigger.bounds), triggers);
  std::sort(out.begin(), out.end(), bySerial);
}

void PhysicsWorldImpl::wakeTriggersNearChanges() {
  // Whatever moved, switched or went since the last pass reaches the triggers whose bounds
  // meet where it was or where it is now: only their contacts with it can have changed. A
  // trigger that changed itself looks again at everything.
  ChangeNotifier notify;
  poseWalk_.swap(poseChanged_);
  poseChanged_.clear();
  std::sort(poseWalk_.begin(), poseWalk_.end(), bySerial);  // the order of every report after
  for (ColliderRecord* rp : poseWalk_) {
    ColliderRecord& r = *rp;
    r.poseQueued = false;
    if (r.poseVersion == r.passPose) continue;
    r.passPose = r.poseVersion;
    if (r.role == ColliderRole::Trigger) {
      r.awake = true;
      r.nearChanges.clear();
    }
    if (r.role == ColliderRole::BodySolid) poseOf(r);  // its bounds follow its body lazily
    // Where it was and is: answers settled with room to spare need no test for a small move.
    const bool placed = r.role != ColliderRole::Off && !r.dead;
    r.earlierShape = r.passShape;
    r.earlierShapeValid = r.passShapeValid && placed;
    r.passShape = r.pose;
    r.passShapeValid = placed;
    r.passMovedAt = triggerPass_;
    r.passMovedKnown = false;
    const Aabb now = r.bounds;
    const Aabb swept = r.passBoxValid ? merged(now, r.passBox) : now;
    r.passBox = now;
    r.passBoxValid = true;
    notify.changed = &r;
    if (triggerTree_.m_root) triggerTree_.collideTV(triggerTree_.m_root, volumeOf(swept), notify);
  }
}

void PhysicsWorldImpl::detectTriggers() {
  ++triggerPass_;
  wakeTriggersNearChanges();
  std::vector<ColliderRecord*> exits, enters;
  for (ColliderRecord* t : triggers_) {
    if (t->role != ColliderRole::Trigger) {
      t->nearChanges.clear();
      continue;
    }
    ++stats.triggers;
    exits.clear();
    enters.clear();
    if (t->awake)
      recheckAll(*t, exits, enters);
    else if (!t->nearChanges.empty())
      recheckNear(*t, exits, enters);
    else
      continue;  // nothing near it changed: its contacts hold
    t->awake = false;
    t->nearChanges.clear();
    for (ColliderRecord* c : exits) events_.push_back({Ref<Collider>(t->component), Ref<Collider>(c->component), false});
    for (ColliderRecord* c : enters) events_.push_back({Ref<Collider>(t->component), Ref<Collider>(c->component), true});
  }
}

namespace {

// A remembered contact still stands for the collider only if it was not switched off and
// on again since.
const TriggerContact* sameLife(const TriggerContact* old, const ColliderRecord& c) {
  return old && old->otherOffCount == c.offCount ? old : nullptr;
}

bool live(const ColliderRecord& c) { return !c.dead && c.role != ColliderRole::Off; }

}  // namespace

void PhysicsWorldImpl::recheckAll(ColliderRecord& t, std::vector<ColliderRecord*>& exits,
                                  std::vector<ColliderRecord*>& enters) {
  gatherCandidates(t, candidates_);
  // A contact remembered from the last step whose collider is no longer a candidate: an
  // exit if that collider is still on, else a silent end.
  auto endContact = [&](const TriggerContact& old) {
    if (old.touching && live(*old.other) && sameLife(&old, *old.other)) exits.push_back(old.other);
  };

  const std::vector<TriggerContact>& old = t.contacts;
  nextContacts_.clear();
  size_t i = 0;
  for (ColliderRecord* c : candidates_) {
    while (i < old.size() && old[i].other->serial < c->serial) endContact(old[i++]);
    const TriggerContact* prev = nullptr;
    if (i < old.size() && old[i].other == c) prev = sameLife(&old[i++], *c);
    // Only what meets the trigger's own bounds is kept: the broadphase's padded bounds
    // reach further, and a contact kept beyond the bounds would not hear when its
    // collider moves or goes.
    const bool was = prev && prev->touching;
    if (!t.bounds.overlaps(poseOfBounds(*c))) {
      if (was) exits.push_back(c);
      continue;
    }
    const TriggerContact next = contactWith(t, *c, prev);
    if (next.touching && !was) enters.push_back(c);
    if (!next.touching && was) exits.push_back(c);
    nextContacts_.push_back(next);
  }
  while (i < old.size()) endContact(old[i++]);
  std::swap(t.contacts, nextContacts_);
}

void PhysicsWorldImpl::recheckNear(ColliderRecord& t, std::vector<ColliderRecord*>& exits,
                                   std::vector<ColliderRecord*>& enters) {
  // The same answers recheckAll would give, for the changed colliders only: a collider that
  // did not change near an unchanged trigger keeps its contact as it was.
  // One merge of the remembered contacts with the changes, both by serial: a trigger that
  // holds thousands of pieces pays once a pass, not once a change.
  std::vector<ColliderRecord*>& changed = t.nearChanges;
  std::sort(changed.begin(), changed.end(), bySerial);
  const std::vector<TriggerContact>& old = t.contacts;
  nextContacts_.clear();
  size_t i = 0;
  for (ColliderRecord* c : changed) {
    // The untouched run before it goes over whole.
    const auto from = old.begin() + std::ptrdiff_t(i);
    const auto to = std::lower_bound(from, old.end(), c->serial,
                                     [](const TriggerContact& k, uint64_t serial) { return k.other->serial < serial; });
    nextContacts_.insert(nextContacts_.end(), from, to);
    i = size_t(to - old.begin());
    const bool known = i < old.size() && old[i].other == c;
    const TriggerContact* prev = known ? sameLife(&old[i], *c) : nullptr;
    if (known) ++i;
    const bool was = prev && prev->touching;
    if (live(*c) && t.bounds.overlaps(poseOfBounds(*c))) {
      const TriggerContact next = contactWith(t, *c, prev);
      if (next.touching && !was) enters.push_back(c);
      if (!next.touching && was) exits.push_back(c);
      nextContacts_.push_back(next);
      continue;
    }
    if (was && live(*c)) exits.push_back(c);
  }
  nextContacts_.insert(nextContacts_.end(), old.begin() + std::ptrdiff_t(i), old.end());
  std::swap(t.contacts, nextContacts_);
}

const Aabb& PhysicsWorldImpl::poseOfBounds(ColliderRecord& c) {
  poseOf(c);
  return c.bounds;
}

float PhysicsWorldImpl::movedThisPass(const ColliderRecord& r, uint64_t seenVersion) const {
  if (r.passMovedAt != triggerPass_) return r.poseVersion == seenVersion ? 0.0f : kNoSlack;
  if (!r.passMovedKnown) {
    r.passMoved = r.earlierShapeValid ? shapeDisplacement(r.earlierShape, r.passShape) : kNoSlack;
    r.passMovedKnown = true;
  }
  return r.passMoved;
}

TriggerContact PhysicsWorldImpl::contactWith(ColliderRecord& t, ColliderRecord& c, const TriggerContact* prev) {
  ++stats.triggerCandidates;
  TriggerContact next{&c, c.offCount, c.poseVersion, t.poseVersion, false, 0.0f};
  if (prev && prev->otherPose == c.poseVersion && prev->selfPose == t.poseVersion) {
    next.touching = prev->touching;  // nothing moved: the last answer holds
    next.slack = prev->slack;
    return next;
  }
  // The contact was last looked at in an earlier pass, and every pass since in which either
  // moved: what they moved in this one is all that can have eaten its slack.
  const float spent =
      prev ? movedWithRounding(movedThisPass(t, prev->selfPose) + movedThisPass(c, prev->otherPose)) : kNoSlack;
  if (prev && prev->slack - spent > 0.0f) {
    next.touching = prev->touching;  // both moved less than the answer's slack
    next.slack = prev->slack - spent;
  } else {
    ++stats.exactTests;
    const OverlapAnswer answer = overlapWithSlack(t.pose, poseOf(c));
    next.touching = answer.touching;
    next.slack = answer.slack;
  }
  return next;
}

void PhysicsWorldImpl::deliver(std::vector<TriggerEvent>& events) {
  std::vector<ComponentRef> receivers;
  for (const TriggerEvent& e : events) {
    Collider* trigger = e.trigger.get();
    Collider* other = e.other.get();
    // Switched off (or going away) since the test, by an earlier report: silent.
    if (!trigger || !other || !trigger->on_ || !other->on_) continue;
    GameObject& owner = trigger->object();
    if (owner.pendingDestroy() || other->object().pendingDestroy()) continue;
    ++(e.enter ? stats.enters : stats.exits);
    receivers.clear();
    for (auto& c : owner.components()) receivers.emplace_back(c.get());
    for (const ComponentRef& ref : receivers) {
      Component* c = ref.get();
      if (!c || !c->isActiveAndEnabled() || c->object().pendingDestroy()) continue;
      if (e.enter)
        c->onTriggerEnter(*other);
      else
        c->onTriggerExit(*other);
    }
  }
}

}  // namespace eng
