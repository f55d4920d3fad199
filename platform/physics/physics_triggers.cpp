// Trigger enter and exit: candidates from the broadphase (bounds as of the end of the step),
// exact shape tests only where something moved farther than the last answer's slack,
// reports in a fixed order.
#include <algorithm>
#include <cmath>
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
  std::vector<ColliderRecord*>* listed = nullptr;
  void Process(const btDbvtNode* leaf) override {
    auto* trigger = static_cast<ColliderRecord*>(leaf->data);
    if (trigger == changed || trigger->regather || trigger->object == changed->object) return;
    trigger->nearChanges.push_back(changed);
    if (!trigger->listed) {
      trigger->listed = true;
      listed->push_back(trigger);
    }
  }
};

bool bySerial(const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; }

constexpr float kNoSlack = std::numeric_limits<float>::infinity();

// A move as measured, made a little longer: slack spent step by step must never be
// overspent by rounding.
float movedWithRounding(float moved) { return moved * 1.001f + 1e-4f; }

Aabb merged(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

btDbvtVolume volumeOf(const Aabb& box) { return btDbvtVolume::FromMM(toBt(box.min), toBt(box.max)); }

bool contains(const Aabb& outer, const Aabb& inner) {
  return glm::all(glm::lessThanEqual(outer.min, inner.min)) && glm::all(glm::lessThanEqual(inner.max, outer.max));
}

// How far past its bounds a moving trigger gathers its contacts: it gathers again only once
// it has left that box. Wider means fewer gatherings, but more contacts held and more
// changes heard about.
Aabb reachAround(const Aabb& bounds) {
  const Vec3 size = bounds.max - bounds.min;
  const float margin = std::clamp(0.05f * std::max({size.x, size.y, size.z}), 0.25f, 2.0f);
  return {bounds.min - Vec3(margin), bounds.max + Vec3(margin)};
}

}  // namespace

// Triggers keep their reach in a tree of their own, so that finding the triggers that meet
// one costs as much as the meetings, not a look at every other trigger, and so that a change
// within a trigger's reach is heard by it.
void PhysicsWorldImpl::addTrigger(ColliderRecord& r) {
  // A trigger that has not moved yet gathers from its bounds only: most never move.
  r.reach = r.bounds;
  r.regather = true;
  r.retestAll = true;
  r.contacts.clear();
  listTrigger(r);
  if (!r.triggerLeaf) r.triggerLeaf = triggerTree_.insert(volumeOf(r.reach), &r);
  triggers_.insert(std::upper_bound(triggers_.begin(), triggers_.end(), &r, bySerial), &r);
}

void PhysicsWorldImpl::removeTrigger(ColliderRecord& r) {
  if (r.triggerLeaf) triggerTree_.remove(r.triggerLeaf);
  r.triggerLeaf = nullptr;
  r.contacts.clear();
  r.regather = r.retestAll = r.movedNow = false;
  auto it = std::lower_bound(triggers_.begin(), triggers_.end(), &r, bySerial);
  if (it != triggers_.end() && *it == &r) triggers_.erase(it);
}

void PhysicsWorldImpl::placeTrigger(ColliderRecord& r) {
  if (!r.triggerLeaf) return;  // not yet in the tree: addTrigger puts it there
  if (contains(r.reach, r.bounds)) return;  // what it holds still covers where it is
  r.reach = reachAround(r.bounds);
  r.regather = true;
  listTrigger(r);
  btDbvtVolume volume = volumeOf(r.reach);
  triggerTree_.update(r.triggerLeaf, volume);
}

void PhysicsWorldImpl::listTrigger(ColliderRecord& r) {
  if (r.listed) return;
  r.listed = true;
  triggersToLook_.push_back(&r);
}

void PhysicsWorldImpl::gatherCandidates(ColliderRecord& trigger, std::vector<ColliderRecord*>& out) {
  out.clear();
  // Solid colliders, bodies and movers: the Bullet broadphase.
  CandidateCollector collect;
  collect.self = trigger.object;
  collect.out = &out;
  broadphase_.aabbTest(toBt(trigger.reach.min), toBt(trigger.reach.max), collect);
  // Other triggers: their own tree.
  TriggerCollector triggers;
  triggers.self = trigger.object;
  triggers.out = &out;
  triggerTree_.collideTV(triggerTree_.m_root, volumeOf(trigger.reach), triggers);
}

void PhysicsWorldImpl::wakeTriggersNearChanges() {
  // Whatever moved, switched or went since the last pass reaches the triggers whose bounds
  // meet where it was or where it is now: only their contacts with it can have changed. A
  // trigger that moved looks again at the answers its travel used up.
  ChangeNotifier notify;
  notify.listed = &triggersToLook_;
  poseWalk_.swap(poseChanged_);
  poseChanged_.clear();
  std::sort(poseWalk_.begin(), poseWalk_.end(), bySerial);  // the order of every report after
  for (ColliderRecord* rp : poseWalk_) {
    ColliderRecord& r = *rp;
    r.poseQueued = false;
    if (r.poseVersion == r.passPose) continue;
    r.passPose = r.poseVersion;
    if (r.role == ColliderRole::BodySolid) poseOf(r);  // its bounds follow its body lazily
    // Where it was and is: answers settled with room to spare need no test for a small move.
    const bool placed = r.role != ColliderRole::Off && !r.dead;
    r.earlierShape = r.passShape;
    r.earlierShapeValid = r.passShapeValid && placed;
    r.passShape = r.pose;
    r.passShapeValid = placed;
    r.passMovedAt = triggerPass_;
    r.passMovedKnown = false;
    if (r.role == ColliderRole::Trigger) noteOwnMove(r);
    const Aabb now = r.bounds;
    const Aabb swept = r.passBoxValid ? merged(now, r.passBox) : now;
    r.passBox = now;
    r.passBoxValid = true;
    notify.changed = &r;
    if (triggerTree_.m_root) triggerTree_.collideTV(triggerTree_.m_root, volumeOf(swept), notify);
  }
}

void PhysicsWorldImpl::noteOwnMove(ColliderRecord& t) {
  t.movedNow = true;
  listTrigger(t);
  const float moved = movedThisPass(t, t.passPose);
  if (std::isfinite(moved))
    t.travel += double(movedWithRounding(moved));
  else
    t.regather = t.retestAll = true;  // resized or switched on: no answer it holds stands
  if (t.regather) t.nearChanges.clear();  // the gathering finds them
}

void PhysicsWorldImpl::detectTriggers() {
  ++triggerPass_;
  wakeTriggersNearChanges();
  stats.triggers = int(triggers_.size());
  // Only the triggers that moved, or that something near changed for: the others' contacts
  // hold. In creation order, the order of the reports.
  std::sort(triggersToLook_.begin(), triggersToLook_.end(), bySerial);
  std::vector<ColliderRecord*> exits, enters;
  for (ColliderRecord* t : triggersToLook_) {
    t->listed = false;
    if (t->role != ColliderRole::Trigger) {
      t->nearChanges.clear();
      continue;
    }
    exits.clear();
    enters.clear();
    contactWork_.clear();
    contactsToLookAt(*t, exits, contactWork_);
    for (uint32_t slot : contactWork_)
      if (t->contacts[slot].lookedAt != triggerPass_) lookAgain(*t, slot, exits, enters);
    t->regather = t->retestAll = t->movedNow = false;
    t->nearChanges.clear();
    std::sort(exits.begin(), exits.end(), bySerial);
    std::sort(enters.begin(), enters.end(), bySerial);
    for (ColliderRecord* c : exits) events_.push_back({Ref<Collider>(t->component), Ref<Collider>(c->component), false});
    for (ColliderRecord* c : enters) events_.push_back({Ref<Collider>(t->component), Ref<Collider>(c->component), true});
  }
  triggersToLook_.clear();
}

namespace {

bool live(const ColliderRecord& c) { return !c.dead && c.role != ColliderRole::Off; }

// A remembered contact still stands for the collider only if it was not switched off and
// on again since.
bool sameLife(const TriggerContact& k) { return k.known && k.otherOffCount == k.other->offCount; }

}  // namespace

void PhysicsWorldImpl::contactsToLookAt(ColliderRecord& t, std::vector<ColliderRecord*>& exits,
                                        std::vector<uint32_t>& out) {
  if (t.regather) regatherContacts(t, exits, out);
  if (t.retestAll) {
    t.contacts.forEach([&](uint32_t slot) { out.push_back(slot); });
    return;
  }
  if (t.movedNow) t.contacts.takeDue(t.travel, out);
  // What changed near it: a contact to look at again, or one to make.
  for (ColliderRecord* c : t.nearChanges) {
    uint32_t slot = t.contacts.find(c);
    if (slot == TriggerContacts::kNone) {
      if (!live(*c) || !poseOfBounds(*c).overlaps(t.reach)) continue;
      slot = t.contacts.add(c);
    }
    out.push_back(slot);
  }
}

void PhysicsWorldImpl::regatherContacts(ColliderRecord& t, std::vector<ColliderRecord*>& exits,
                                        std::vector<uint32_t>& out) {
  gatherCandidates(t, candidates_);
  for (ColliderRecord* c : candidates_) {
    // Only what meets the reach itself is held: the broadphase's padded bounds reach
    // further, and a contact held beyond the reach would not hear when its collider moves
    // or goes.
    if (!poseOfBounds(*c).overlaps(t.reach)) continue;
    uint32_t slot = t.contacts.find(c);
    if (slot == TriggerContacts::kNone) slot = t.contacts.add(c);
    TriggerContact& k = t.contacts[slot];
    k.gatheredAt = triggerPass_;
    // Changes near a trigger that gathers are not told to it: found here instead.
    if (!k.known || k.otherPose != c->poseVersion || !sameLife(k)) out.push_back(slot);
  }
  // What the gathering did not find is out of the reach now, or gone.
  t.contacts.forEach([&](uint32_t slot) {
    const TriggerContact& k = t.contacts[slot];
    if (k.gatheredAt == triggerPass_) return;
    if (k.touching && sameLife(k) && live(*k.other)) exits.push_back(k.other);
    t.contacts.drop(slot);
  });
}

void PhysicsWorldImpl::lookAgain(ColliderRecord& t, uint32_t slot, std::vector<ColliderRecord*>& exits,
                                 std::vector<ColliderRecord*>& enters) {
  TriggerContact& k = t.contacts[slot];
  ColliderRecord& c = *k.other;
  k.lookedAt = triggerPass_;
  const bool stands = sameLife(k);
  const bool was = stands && k.touching;
  if (!live(c) || !poseOfBounds(c).overlaps(t.reach)) {
    // Switched off or gone: a silent end. Out of the reach: not touching.
    if (was && live(c)) exits.push_back(&c);
    t.contacts.drop(slot);
    return;
  }
  if (t.bounds.overlaps(c.bounds)) ++stats.triggerCandidates;
  // What is left of the answer's slack after the trigger's travel and the other's own move.
  double left = -1.0;
  if (stands && !t.retestAll) {
    left = k.dueAt - t.travel;
    if (c.poseVersion != k.otherPose) left -= double(movedWithRounding(movedThisPass(c, k.otherPose)));
  }
  if (left > 0.0) {
    k.dueAt = t.travel + left;  // both moved less than the slack: the answer holds
  } else {
    const OverlapAnswer answer = freshAnswer(t, c);
    k.touching = answer.touching;
    k.dueAt = t.travel + double(answer.slack);
  }
  k.known = true;
  k.otherPose = c.poseVersion;
  k.otherOffCount = c.offCount;
  t.contacts.schedule(slot);
  if (k.touching && !was) enters.push_back(&c);
  if (!k.touching && was) exits.push_back(&c);
}

OverlapAnswer PhysicsWorldImpl::freshAnswer(ColliderRecord& t, ColliderRecord& c) {
  // Bounds apart: not touching, for as long as they stay apart.
  if (!t.bounds.overlaps(c.bounds)) return {false, separationSlack(t.bounds, c.bounds)};
  ++stats.exactTests;
  return overlapWithSlack(t.pose, poseOf(c));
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
