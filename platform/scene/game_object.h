#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/component_cast.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_key.h"

namespace eng {

// A scene object: name, tag, active flag, place in the hierarchy, transform and components.
// Created, cloned and destroyed only through its Scene.
class GameObject {
 public:
  GameObject(Scene& scene, SlotId id, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Scene& scene() const { return *scene_; }
  SlotId id() const { return id_; }
  ObjectRef ref() const { return ObjectRef(scene_, id_); }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Active flags. Deactivating takes effect at once: disable hooks run and routines stop.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // Marked for destruction at the end of this frame: no more hooks reach it.
  bool pendingDestroy() const { return pendingDestroy_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  ObjectRef parentRef() const;
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const;  // null when out of range
  ObjectRef childRef(size_t index) const;
  const std::vector<GameObject*>& children() const { return children_; }
  size_t siblingIndex() const;
  // Moves this object under `parent` (null: to the scene root), appended as the last child.
  // keepWorld keeps its world placement; otherwise its local values stay. Asked while the
  // scene is being walked (forEachObject, forEachInSubtree), the move waits until the walk
  // ends, so that the walk sees every object once.
  void setParent(GameObject* parent, bool keepWorld = true);
  bool isDescendantOf(const GameObject* ancestor) const;
  GameObject* findChild(std::string_view name) const;  // direct child by name

  // Transform. Local values are relative to the parent; world values are derived.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  void setLocalPlacement(Vec3 p, Quat q, Vec3 s);

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  void setPositionAndRotation(Vec3 world, Quat rotation);
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
  Vec3 inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
  // Turns about the object's own axes by Euler degrees (z, then x, then y).
  void rotateLocal(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * quatFromEulerDegrees(eulerDegrees)); }
  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));
  // Changes whenever this object's world placement may have changed (its own or a parent's).
  uint64_t transformVersion() const { return transformVersion_; }

  // A system that keeps its own copy of where an object stands (physics) watches it: the
  // scene then lists the object whenever its world placement may have changed (its own move,
  // a parent's, a re-parenting) or it is marked for destruction, so that the system looks
  // at what changed instead of at everything it holds (Scene::takeWatchedChanges).
  // Counted: each holder watches once and unwatches once.
  void watch() { ++watchers_; }
  void unwatch();
  bool watched() const { return watchers_ > 0; }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // Searches this object, then its children depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    owned->declareUpdateHooks(updateHooksOf<T>());
    T* raw = owned.get();
    attachComponent(std::move(owned), typeKeyOf<T>());
    return raw;
  }
  // Takes ownership, registers the component and wakes it when the object is active.
  // `type` names its registered type (typeKeyOf<T>()), when it has one.
  Component* attachComponent(std::unique_ptr<Component> component, TypeKey type = nullptr);

 private:
  friend class Scene;
  friend class SceneOrder;
  void moveUnder(GameObject* parent, bool keepWorld);
  void markTransformDirty();
  void noteWatchedChange();
  void refreshActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);

  Scene* scene_;
  SlotId id_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 localToWorld_{1.0f};
  mutable bool worldDirty_ = true;
  uint64_t transformVersion_ = 1;
  uint32_t watchers_ = 0;
  bool watchedChangeNoted_ = false;  // listed since the scene's list was last taken
  uint64_t orderKey_ = 0;  // grows along scene order; kept by SceneOrder
};

}  // namespace eng
