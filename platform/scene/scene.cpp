/*
 * Owns the scene's objects in generation-checked slots and drives their components from attachment
 * to destruction. A component passes from registerComponent through wake and enableComponent to
 * the start queue, which is drained before each hook pass; the passes then call step or frame
 * hooks in the order that order_ keeps. While the scene is loading, components stay asleep until
 * finishLoading wakes them together. Destroy calls only queue their target; flushDestroys later
 * runs the last hooks, frees the memory and raises the slot's generation, so that old references
 * read as empty.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/base/assert.h"
#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/store/memory_store.h"

namespace eng {

namespace {
// Quiet defaults for services a shell did not provide.
struct FallbackServices {
  Log log;
  MemoryStore store;
  NullHaptics haptics;
  NullAudio audio;
  FakeOs os;
};
}  // namespace

// Stands outside the unnamed namespace so that other files can name the type and hold a pointer to
// it without knowing the services inside.
struct SceneFallbacks : FallbackServices {};

Scene::Scene(const TypeRegistry& types, Services services, uint64_t seed)
    : types_(types), services_(services), routines_(clock_), random_(seed) {
  // Allocated only when a service is missing. From here on these five pointers are not null, and
  // the scene owns whatever it filled in.
  if (!services_.log || !services_.store || !services_.haptics || !services_.audio || !services_.os) {
    fallbacks_ = std::make_unique<SceneFallbacks>();
    if (!services_.log) services_.log = &fallbacks_->log;
    if (!services_.store) services_.store = &fallbacks_->store;
    if (!services_.haptics) services_.haptics = &fallbacks_->haptics;
    if (!services_.audio) services_.audio = &fallbacks_->audio;
    if (!services_.os) services_.os = &fallbacks_->os;
  }
}

Scene::~Scene() {
  // Set first: from here on, activation changes made by hooks run no further hooks, and
  // freeSubtree leaves order_ alone.
  tearingDown_ = true;
  // Disable and destroy hooks for everything still alive, then free it; systems go last.
  std::vector<GameObject*> all;
  forEachObject([&](GameObject& o) { all.push_back(&o); });
  // Disable hooks run for the whole scene before the first destroy hook. The loop goes by index
  // because a hook may attach a component and so move the vector's storage.
  for (auto* o : all)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.live_) {
        c.live_ = false;
        c.onDisable();
      }
    }
  for (auto* o : all)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      routines_.stopAll(&c);
      // Destroy hooks pair with awake: a component that never woke gets none.
      if (c.awakened_) c.onDestroy();
    }
  auto roots = roots_;
  for (auto* r : roots) freeSubtree(r);
  roots_.clear();
}

// --- objects -------------------------------------------------------------------------

GameObject* Scene::createObject(std::string name, GameObject* parent) {
  ENG_ASSERT(!parent || &parent->scene() == this, "created an object under a parent of another scene");
  uint32_t index;
  // Freed slots are reused, last freed first. If slot 7 was freed at generation 0, its next object
  // gets id {7, 1}, and a reference still holding {7, 0} reads as empty.
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = uint32_t(objects_.size());
    objects_.emplace_back();
  }
  ObjectSlot& slot = objects_[index];
  slot.object = std::make_unique<GameObject>(*this, SlotId{index, slot.generation}, std::move(name));
  GameObject* o = slot.object.get();
  ++liveObjects_;
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  // Set directly, without activation hooks: the new object has no components yet.
  o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  order_.placeNew(*o);
  return o;
}

GameObject* Scene::object(SlotId id) const {
  // An invalid id has the largest possible index, so it ends here too and needs no test of its
  // own.
  if (id.index >= objects_.size()) return nullptr;
  const ObjectSlot& s = objects_[id.index];
  return s.generation == id.generation ? s.object.get() : nullptr;
}

Component* Scene::component(SlotId id) const {
  if (id.index >= components_.size()) return nullptr;
  const ComponentSlot& s = components_[id.index];
  return s.generation == id.generation ? s.component : nullptr;
}

void Scene::destroy(GameObject* o) {
  if (!o || o->pendingDestroy_) return;
  ENG_ASSERT(&o->scene() == this, "destroyed an object through a scene it does not belong to");
  // The whole subtree is marked at once, but only its root is queued, since the children are freed
  // along with it.
  forEachInSubtree(o, [](GameObject& x) {
    x.pendingDestroy_ = true;
    if (x.watchers_ > 0) x.noteWatchedChange();
  });
  pendingDestroys_.push_back(o->ref());
}

void Scene::takeWatchedChanges(std::vector<GameObject*>& out) {
  out.clear();
  for (SlotId id : watchedChanges_)
    if (GameObject* o = object(id)) {
      // Cleared as the object is handed out, so that its next change lists it again. Ids of
      // objects freed meanwhile are dropped.
      o->watchedChangeNoted_ = false;
      out.push_back(o);
    }
  watchedChanges_.clear();
}

void Scene::destroy(Component* c) {
  if (!c) return;
  ENG_ASSERT(&c->scene() == this, "destroyed a component through a scene it does not belong to");
  // The component is not marked, so its hooks keep running until the flush. Queued twice, it is
  // destroyed once: the second reference reads as empty by then.
  pendingComponentDestroys_.push_back(ComponentRef(c));
}

GameObject* Scene::find(std::string_view name, bool includeInactive) const {
  return findFirst([&](const GameObject& o) {
    return o.name_ == name && !o.pendingDestroy_ && (includeInactive || o.activeInHierarchy_);
  });
}

// Takes the first match at each level and does not go back: if the first root "arm" has no "hand",
// "arm/hand" gives null even when a second "arm" has one. Inactive objects count.
GameObject* Scene::findByPath(std::string_view path) const {
  GameObject* current = nullptr;
  size_t pos = 0;
  // The bound is inclusive so that a path ending in a slash still looks up its last, empty part.
  while (pos <= path.size()) {
    const size_t slash = path.find('/', pos);
    const std::string_view part = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    GameObject* next = nullptr;
    const auto& list = current ? current->children_ : roots_;
    for (auto* o : list)
      if (o->name_ == part && !o->pendingDestroy_) {
        next = o;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return current;
}

GameObject* Scene::findWithTag(std::string_view tag, bool includeInactive) const {
  return findFirst([&](const GameObject& o) {
    return o.tag_ == tag && !o.pendingDestroy_ && (includeInactive || o.activeInHierarchy_);
  });
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> out;
  auto keep = [&](const GameObject& o) {
    return o.tag_ == tag && !o.pendingDestroy_ && (includeInactive || o.activeInHierarchy_);
  };
  // Untagged objects are not indexed (noteTag skips them), so they need a walk of the scene.
  if (tag.empty()) {
    forEachObject([&](GameObject& o) {
      if (keep(o)) out.push_back(&o);
    });
    return out;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  tidy(tag, it->second);
  // tidy has just dropped the ids that no longer resolve, so object(id) is not null here.
  for (SlotId id : it->second.ids)
    if (GameObject* o = object(id); keep(*o)) out.push_back(o);
  // tidy leaves the ids sorted by slot, which says nothing about scene order.
  std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) { return a->orderKey_ < b->orderKey_; });
  return out;
}

void Scene::noteTag(GameObject& o) {
  if (o.tag_.empty()) return;
  auto it = tagged_.find(o.tag_);
  if (it == tagged_.end()) it = tagged_.emplace(o.tag_, TagList{}).first;
  TagList& list = it->second;
  list.ids.push_back(o.id_);
  if (list.ids.size() >= list.tidyAt) {
    tidy(it->first, list);
    // Waiting for the list to double spreads the cost of tidying: 40 survivors set the next tidy
    // at 80 entries, and 5 set it at 16.
    list.tidyAt = std::max<size_t>(16, 2 * list.ids.size());
  }
}

void Scene::tidy(std::string_view tag, TagList& list) const {
  // Live objects that still hold the tag, each once (one retagged away and back is listed twice).
  std::erase_if(list.ids, [&](SlotId id) {
    const GameObject* o = object(id);
    return !o || o->tag_ != tag;
  });
  // Sorting brings repeats together for unique. The index is enough to compare, as the ids left
  // are all of their slot's current generation.
  std::sort(list.ids.begin(), list.ids.end(), [](SlotId a, SlotId b) { return a.index < b.index; });
  list.ids.erase(std::unique(list.ids.begin(), list.ids.end(), [](SlotId a, SlotId b) { return a.index == b.index; }),
                 list.ids.end());
}

// --- lifecycle -----------------------------------------------------------------------

void Scene::registerComponent(GameObject& owner, Component& c) {
  uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = uint32_t(components_.size());
    components_.emplace_back();
  }
  components_[index].component = &c;
  c.id_ = SlotId{index, components_[index].generation};
  order_.componentAttached(c);
  // Otherwise the component sleeps until finishLoading or onActivated reaches it.
  if (!loading() && owner.activeInHierarchy_ && !owner.pendingDestroy_) wake(c);
}

void Scene::wake(Component& c) {
  if (!c.awakened_) {
    // Set before the call, so that an awake hook that leads back here does not run twice.
    c.awakened_ = true;
    c.awake();
  }
  // Read after awake, which may have disabled the component or deactivated its object. Awake
  // itself runs even for a disabled component.
  if (c.enabled_ && c.object_->activeInHierarchy_ && !c.object_->pendingDestroy_) enableComponent(c);
}

void Scene::enableComponent(Component& c) {
  if (c.live_) return;
  if (!c.awakened_) {
    c.awakened_ = true;
    c.awake();
    if (!c.enabled_ || !c.object_->activeInHierarchy_) return;
  }
  // Set before onEnable, so that a component disabling itself in that hook is really taken out
  // again.
  c.live_ = true;
  order_.componentLive(c);
  // Tells the running pass to fetch the list again. A component not yet started is queued for its
  // start instead.
  if (hookPass_ && c.started_) rejoinedInPass_ = true;
  c.onEnable();
  if (!c.started_) queueStart(c);
}

void Scene::disableComponent(Component& c) {
  if (!c.live_) return;
  // Cleared before the hook, so that a nested call returns early. Routines are left running here;
  // callers that need them stopped do it themselves.
  c.live_ = false;
  order_.componentRemoved(c);
  c.onDisable();
}

void Scene::queueStart(Component& c) {
  // Disabling and enabling again before the start still leaves one entry in the queue.
  if (c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.push_back(c.id_);
}

void Scene::onActivated(const std::vector<GameObject*>& changed) {
  if (loading() || tearingDown_) return;
  for (auto* o : changed) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      // Tested before each component, since the previous one's hook may have deactivated or
      // destroyed the object.
      if (!o->activeInHierarchy_ || o->pendingDestroy_) break;
      wake(*o->components_[i]);
    }
  }
}

void Scene::onDeactivated(const std::vector<GameObject*>& changed) {
  if (tearingDown_) return;
  for (auto* o : changed) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      disableComponent(c);
      routines_.stopAll(&c);
    }
  }
}

void Scene::finishLoading() {
  // Loads nest: going from depth 2 to 1 returns here, and only the outermost finish wakes the
  // scene.
  if (loadingDepth_ == 0 || --loadingDepth_ > 0) return;
  std::vector<GameObject*> active;
  forEachObject([&](GameObject& o) {
    if (o.activeInHierarchy_ && !o.pendingDestroy_) active.push_back(&o);
  });
  // Every awake, then every enable, and only later any start.
  for (auto* o : active)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.awakened_ && o->activeInHierarchy_) {
        c.awakened_ = true;
        c.awake();
      }
    }
  for (auto* o : active)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enabled_ && o->activeInHierarchy_ && !o->pendingDestroy_) enableComponent(c);
    }
}

void Scene::runPendingStarts() {
  // The size is read each round, so components queued by a start hook are started in this same
  // call.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = component(pendingStarts_[i]);
    if (!c) continue;
    // Cleared even when the start is skipped, so that a component that is off now can be queued
    // again when enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->live_ || c->object_->pendingDestroy_) continue;
    c->started_ = true;
    c->start();
  }
  pendingStarts_.clear();
}

// One hook over the live components in scene order. The list holds only live components,
// so one that a hook brings back (already started) joins it mid-pass and still runs in this
// pass when it stands after the one that brought it back.
template <class Call>
void Scene::runHookPass(uint8_t hook, Call call) {
  runPendingStarts();
  const std::vector<SceneOrder::Entry>* order = &order_.current();
  hookPass_ = true;
  rejoinedInPass_ = false;
  for (size_t i = 0; i < order->size(); ++i) {
    // A copy, because the hook may change the list while the entry is still needed to find the
    // place after it.
    const SceneOrder::Entry e = (*order)[i];
    if (!(e.hooks & hook)) continue;
    Component* c = e.component;
    if (!c || !c->live_ || !c->started_ || c->object_->pendingDestroy_) continue;
    call(*c);
    if (rejoinedInPass_) {
      rejoinedInPass_ = false;
      order = &order_.current();
      // The loop's ++i undoes the minus one: if the next entry is now at 5, i becomes 4 and then
      // 5. A result of 0 wraps around and comes back to 0.
      i = order_.indexAfter(e) - 1;
    }
  }
  hookPass_ = false;
}

void Scene::runPhysicsStepHooks() {
  runHookPass(kStepHook, [](Component& c) { c.physicsStep(); });
}

void Scene::runFrameHooks() {
  runHookPass(kFrameHook, [](Component& c) { c.frame(); });
}

void Scene::broadcastApplicationPause(bool paused) {
  std::vector<ComponentRef> targets;
  forEachObject([&](GameObject& o) {
    for (auto& c : o.components_)
      if (c->live_) targets.emplace_back(c.get());
  });
  // The references are resolved again because an earlier handler may have disabled or destroyed a
  // later target.
  for (auto& t : targets)
    if (Component* c = t.get(); c && c->live_) c->onApplicationPause(paused);
}

void Scene::flushDestroys() {
  // Destroy hooks may queue more destroys, so this repeats until both queues are empty.
  while (!pendingDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    auto components = std::move(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c) continue;
      GameObject& owner = *c->object_;
      disableComponent(*c);
      routines_.stopAll(c);
      if (c->awakened_) c->onDestroy();
      // Searched after the hooks, which may have attached components and moved the storage.
      auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                             [&](auto& p) { return p.get() == c; });
      if (it == owner.components_.end()) continue;
      ComponentSlot& slot = components_[c->id_.index];
      slot.component = nullptr;
      ++slot.generation;
      freeComponents_.push_back(c->id_.index);
      // Needed as well as disableComponent, which returns early for a component that was not live.
      order_.componentRemoved(*c);
      // Taken out of the list first, so that its destructor runs when the owner no longer lists
      // it.
      std::unique_ptr<Component> doomed = std::move(*it);
      owner.components_.erase(it);
      doomed.reset();
    }

    auto objects = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    std::vector<ObjectRef> doomedRoots;
    for (auto& ref : objects) {
      GameObject* o = ref.get();
      if (!o) continue;
      std::vector<GameObject*> subtree;
      forEachInSubtree(o, [&](GameObject& x) { subtree.push_back(&x); });
      // The whole subtree is disabled before its first destroy hook, as in the destructor.
      for (auto* x : subtree)
        for (size_t i = 0; i < x->components_.size(); ++i) disableComponent(*x->components_[i]);
      for (auto* x : subtree)
        for (size_t i = 0; i < x->components_.size(); ++i) {
          Component& c = *x->components_[i];
          routines_.stopAll(&c);
          if (c.awakened_) c.onDestroy();
        }
      if (!ref.get()) continue;  // freed by a hook meanwhile
      if (o->parent_) {
        detachFromParent(o);
        freeSubtree(o);
      } else {
        doomedRoots.push_back(ref);
      }
    }
    // Roots leave their list in one pass: it can be long (every released piece is a root).
    if (!doomedRoots.empty()) {
      std::vector<GameObject*> gone;
      // Resolved again, because hooks of objects later in the batch may have freed or moved a root
      // gathered earlier.
      for (const ObjectRef& ref : doomedRoots)
        if (GameObject* o = ref.get(); o && !o->parent_) gone.push_back(o);
      // Address order serves only the binary search: with 64 doomed roots, each root in the list
      // takes about seven comparisons instead of up to 64.
      std::sort(gone.begin(), gone.end());
      std::erase_if(roots_, [&](GameObject* r) { return std::binary_search(gone.begin(), gone.end(), r); });
      for (GameObject* o : gone) freeSubtree(o);
      doomedRoots.clear();
    }
  }
}

// Leaves the object in no list at all, not even among the roots: the caller must link it somewhere
// or free it. The remaining siblings keep their order.
void Scene::detachFromParent(GameObject* o) {
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), o);
  if (it != list.end()) list.erase(it);
  o->parent_ = nullptr;
}

// Frees children before their parent. It does not unlink the object from its parent's list or from
// roots_; that is the caller's part.
void Scene::freeSubtree(GameObject* o) {
  auto children = o->children_;
  for (auto* ch : children) freeSubtree(ch);
  o->children_.clear();
  // Components go first, newest first, while their object is still reachable.
  while (!o->components_.empty()) {
    Component* c = o->components_.back().get();
    if (!tearingDown_) order_.componentRemoved(*c);
    ComponentSlot& slot = components_[c->id_.index];
    slot.component = nullptr;
    ++slot.generation;
    freeComponents_.push_back(c->id_.index);
    o->components_.pop_back();
  }
  ObjectSlot& slot = objects_[o->id_.index];
  // Copied out because the reset below destroys the object that holds the id.
  const uint32_t index = o->id_.index;
  slot.object.reset();
  ++slot.generation;
  freeObjects_.push_back(index);
  --liveObjects_;
}

void Scene::deferParent(GameObject& o, GameObject* parent, bool keepWorld) {
  // Holds references, since either object may be gone when the move is applied. The flag tells a
  // move to the root from one whose parent has died, as both read as null.
  deferredParents_.push_back({o.ref(), parent ? parent->ref() : ObjectRef(), parent == nullptr, keepWorld});
}

void Scene::applyDeferredParents() {
  // In the order asked; a move whose object or new parent went meanwhile is dropped. Hooks
  // run by a move may walk and ask again: those moves follow in the next round.
  while (!deferredParents_.empty()) {
    std::vector<DeferredParent> moves = std::move(deferredParents_);
    deferredParents_.clear();
    for (const DeferredParent& m : moves) {
      GameObject* o = m.object.get();
      GameObject* parent = m.parent.get();
      if (!o || (!m.toRoot && !parent)) continue;
      o->setParent(parent, m.keepWorld);
    }
  }
}

void Scene::addSystem(std::unique_ptr<SceneSystem> system) {
  // The raw pointer is taken before the move empties `system`; systems_ owns, systemOrder_ only
  // borrows.
  systemOrder_.push_back(system.get());
  systems_.push_back(std::move(system));
  // Stable, so systems with equal order() run in the order they were added.
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](SceneSystem* a, SceneSystem* b) { return a->order() < b->order(); });
}

}  // namespace eng
