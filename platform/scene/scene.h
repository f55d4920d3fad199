#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/base/random.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_order.h"
#include "platform/scene/scene_system.h"
#include "platform/scene/type_key.h"
#include "platform/scene/type_registry.h"
#include "platform/services/services.h"
#include "platform/time/game_clock.h"
#include "platform/time/routine.h"

namespace eng {

struct SceneFallbacks;

// Owns every object and component of one world, hands out handles, runs the
// lifecycle hooks in scene order and defers what must not happen mid-walk.
class Scene {
 public:
  explicit Scene(const TypeRegistry& types, Services services = {}, uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Objects.
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  // Marks the object and its subtree; it goes at the end of the frame.
  void destroy(GameObject* object);
  void destroy(ObjectRef object) { destroy(object.get()); }
  // Removes one component at the end of the frame.
  void destroy(Component* component);
  // Copies `source` and its subtree with the registered fields of every component.
  // References into the copied tree point to the copies; others stay. The copy
  // keeps the source's local placement and active flag, under `parent`.
  GameObject* clone(const GameObject& source, GameObject* parent);
  struct CloneWork;  // what one clone has copied so far

  GameObject* object(SlotId id) const;
  Component* component(SlotId id) const;
  size_t objectCount() const { return liveObjects_; }

  // Lookups, in scene order (roots in order, each followed by its subtree).
  const std::vector<GameObject*>& roots() const { return roots_; }
  GameObject* find(std::string_view name, bool includeInactive = false) const;
  GameObject* findByPath(std::string_view path) const;  // "Root/Child/Grandchild", from the roots
  GameObject* findWithTag(std::string_view tag, bool includeInactive = false) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag, bool includeInactive = false) const;
  // Walks in scene order. While a walk runs, re-parenting waits until it ends, so the walk
  // sees each object once; an object created meanwhile is visited if the walk has not yet
  // passed its place.
  template <class Fn>
  void forEachObject(Fn&& fn) const {
    WalkGuard guard(*this);
    const size_t n = roots_.size();
    for (size_t i = 0; i < n && i < roots_.size(); ++i) visit(roots_[i], fn);
  }
  template <class Fn>
  static void forEachInSubtree(GameObject* root, Fn&& fn) {
    WalkGuard guard(root->scene());
    visit(root, fn);
  }
  bool walking() const { return walkDepth_ > 0; }
  // The watched objects (GameObject::watch) whose placement may have changed or that were
  // marked for destruction since the last call, each once, in the order first noted; those
  // freed meanwhile are left out. Replaces `out`.
  void takeWatchedChanges(std::vector<GameObject*>& out);
  // Hook order bookkeeping, for tests and benchmarks.
  const SceneOrder& order() const { return order_; }

  // Lifecycle. While loading, objects and components are built without hooks;
  // finishLoading() gives every active component awake and enable before any start.
  void beginLoading() { ++loadingDepth_; }
  void finishLoading();
  bool loading() const { return loadingDepth_ > 0; }
  void runPendingStarts();
  void runPhysicsStepHooks();
  void runFrameHooks();
  void flushDestroys();
  void broadcastApplicationPause(bool paused);
  void resumeRoutines() { routines_.resumeFrame(); }
  void resumePhysicsRoutines() { routines_.resumePhysicsStep(); }

  // Services and systems.
  const TypeRegistry& types() const { return types_; }
  Services& services() { return services_; }
  GameClock& clock() { return clock_; }
  const GameClock& clock() const { return clock_; }
  RoutineScheduler& routines() { return routines_; }
  Random& random() { return random_; }
  // The scene's system of type T, made on first use.
  template <class T>
  T& system() {
    if (T* found = findSystem<T>()) return *found;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    addSystem(std::move(owned));
    systemByType_.emplace_back(typeKeyOf<T>(), &ref);
    return ref;
  }
  template <class T>
  T* findSystem() const {
    // Components ask for their system as they wake and as they play: remembered by type,
    // so that is not a failed dynamic_cast for every other system each time.
    const TypeKey key = typeKeyOf<T>();
    for (const auto& known : systemByType_)
      if (known.first == key) return static_cast<T*>(known.second);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        systemByType_.emplace_back(key, t);
        return t;
      }
    return nullptr;
  }
  void addSystem(std::unique_ptr<SceneSystem> system);
  const std::vector<SceneSystem*>& systemsInOrder() const { return systemOrder_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneOrder;

  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    uint32_t generation = 1;
  };

  // The first object in scene order that `pred` accepts; the walk stops there (behaviours
  // look the hub up by tag at start, and it stands near the top of the scene).
  template <class Pred>
  GameObject* findFirst(Pred&& pred) const {
    WalkGuard guard(*this);
    for (size_t i = 0; i < roots_.size(); ++i)
      if (GameObject* found = firstIn(roots_[i], pred)) return found;
    return nullptr;
  }
  template <class Pred>
  static GameObject* firstIn(GameObject* o, Pred& pred) {
    if (pred(*o)) return o;
    for (GameObject* child : o->children_)
      if (GameObject* found = firstIn(child, pred)) return found;
    return nullptr;
  }
  template <class Fn>
  static void visit(GameObject* o, Fn& fn) {
    fn(*o);
    const size_t n = o->children_.size();
    for (size_t i = 0; i < n && i < o->children_.size(); ++i) visit(o->children_[i], fn);
  }
  // Counts the walks under way; the last one to end applies the moves asked meanwhile.
  struct WalkGuard {
    const Scene& scene;
    explicit WalkGuard(const Scene& s) : scene(s) { ++scene.walkDepth_; }
    ~WalkGuard() {
      if (--scene.walkDepth_ == 0 && !scene.deferredParents_.empty())
        const_cast<Scene&>(scene).applyDeferredParents();  // asked by the walk's own callback
    }
  };
  struct DeferredParent {
    ObjectRef object;
    ObjectRef parent;  // empty with toRoot: to the scene root
    bool toRoot = false;
    bool keepWorld = true;
  };
  GameObject* copyTree(const GameObject& src, GameObject* under, bool isRoot, CloneWork& work);
  void noteTag(GameObject& o);  // `o` has just taken its tag
  void deferParent(GameObject& o, GameObject* parent, bool keepWorld);
  void applyDeferredParents();

  void registerComponent(GameObject& owner, Component& c);
  void wake(Component& c);           // awake (once) and enable when live
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void onActivated(const std::vector<GameObject*>& changed);
  void onDeactivated(const std::vector<GameObject*>& changed);
  void queueStart(Component& c);
  template <class Call>
  void runHookPass(uint8_t hook, Call call);
  void freeSubtree(GameObject* o);
  void detachFromParent(GameObject* o);

  const TypeRegistry& types_;
  std::unique_ptr<SceneFallbacks> fallbacks_;
  Services services_;
  GameClock clock_;
  RoutineScheduler routines_;
  Random random_;

  std::vector<ObjectSlot> objects_;
  std::vector<uint32_t> freeObjects_;
  std::vector<ComponentSlot> components_;
  std::vector<uint32_t> freeComponents_;
  size_t liveObjects_ = 0;
  std::vector<GameObject*> roots_;
  std::vector<SlotId> watchedChanges_;  // by id: an object may be freed before they are taken
  // The objects given each tag (not the empty one), so that finding all of a tag needs no
  // walk over the scene. Checked when read: one gone or given another tag since is
  // dropped then, and a list is tidied once it has doubled, so tags never looked up
  // (a caught piece's) stay bounded.
  struct TagList {
    std::vector<SlotId> ids;
    size_t tidyAt = 16;
  };
  void tidy(std::string_view tag, TagList& list) const;
  mutable std::map<std::string, TagList, std::less<>> tagged_;

  SceneOrder order_{*this};  // components that want updates, in scene order
  mutable int walkDepth_ = 0;
  std::vector<DeferredParent> deferredParents_;
  std::vector<SlotId> pendingStarts_;
  std::vector<ObjectRef> pendingDestroys_;
  std::vector<ComponentRef> pendingComponentDestroys_;
  int loadingDepth_ = 0;
  // Kept between clones so that copying a small template allocates no bookkeeping; a clone
  // made while another is under way (by a hook) uses its own.
  struct CloneWorkFree {
    void operator()(CloneWork* w) const;
  };
  std::unique_ptr<CloneWork, CloneWorkFree> cloneScratch_;
  bool cloneScratchBusy_ = false;
  bool tearingDown_ = false;
  bool hookPass_ = false;        // a step or frame pass is under way
  bool rejoinedInPass_ = false;  // it brought back a component that had already started

  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
  mutable std::vector<std::pair<TypeKey, void*>> systemByType_;  // each points at a T of its key
};

}  // namespace eng
