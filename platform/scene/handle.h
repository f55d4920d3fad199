#pragma once
#include <cstdint>
#include <limits>

#include "platform/base/assert.h"

namespace eng {

class Scene;
class GameObject;
class Component;

// Slot index plus generation: a stale id never reaches a recycled slot.
struct SlotId {
  static constexpr uint32_t kInvalid = std::numeric_limits<uint32_t>::max();
  uint32_t index = kInvalid;
  uint32_t generation = 0;
  bool valid() const { return index != kInvalid; }
  bool operator==(const SlotId&) const = default;
};

// Non-owning reference to a scene object; reads as empty once the object is destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Scene* scene, SlotId id) : scene_(scene), id_(id) {}

  GameObject* get() const;
  explicit operator bool() const { return get() != nullptr; }
  GameObject* operator->() const;
  GameObject& operator*() const { return *operator->(); }

  bool operator==(const ObjectRef& o) const { return id_ == o.id_ && (scene_ == o.scene_ || !id_.valid()); }
  SlotId id() const { return id_; }
  Scene* scene() const { return scene_; }

 private:
  Scene* scene_ = nullptr;
  SlotId id_;
};

// Untyped non-owning reference to a component.
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(Scene* scene, SlotId id) : scene_(scene), id_(id) {}
  explicit ComponentRef(const Component* c);

  Component* get() const;
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ComponentRef& o) const { return id_ == o.id_ && (scene_ == o.scene_ || !id_.valid()); }
  SlotId id() const { return id_; }
  Scene* scene() const { return scene_; }

 private:
  Scene* scene_ = nullptr;
  SlotId id_;
};

// Typed non-owning reference to a component of type T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c) : base_(c) {}  // NOLINT: implicit from a live component
  // A reference to a component that is not a T reads as empty. Checked once: the
  // generation keeps `base` on that same component, or on nothing.
  explicit Ref(ComponentRef base) {
    if (Component* c = base.get(); c && dynamic_cast<T*>(c)) base_ = base;
  }

  T* get() const { return static_cast<T*>(base_.get()); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    ENG_ASSERT(p, "used an empty component reference: check it, or its target was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return base_ == o.base_; }
  const ComponentRef& untyped() const { return base_; }

 private:
  ComponentRef base_;
};

}  // namespace eng
