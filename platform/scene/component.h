#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/scene/handle.h"
#include "platform/scene/pointer_event.h"

namespace eng {

class Collider;
class TypeInfo;

// Which of the per-step and per-frame hooks a component type has its own code for.
enum UpdateHook : uint8_t { kStepHook = 1, kFrameHook = 2, kAllUpdateHooks = kStepHook | kFrameHook };

// Anything attached to a scene object. The scene owns it; others hold Ref<T>.
// Hooks are called by the engine in scene order; they are public so that engine
// systems (physics, UI input, animation events) can deliver them.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& object() const { return *object_; }
  ObjectRef objectRef() const;
  Scene& scene() const;
  SlotId id() const { return id_; }
  const TypeInfo* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  template <class T>
  Ref<T> refAs() {
    return Ref<T>(static_cast<T*>(this));
  }

  // Lifecycle, in the order they come.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void physicsStep() {}
  virtual void frame() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Events.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onPointerDown(const PointerEvent& /*e*/) {}
  virtual void onPointerUp(const PointerEvent& /*e*/) {}
  virtual void onDrag(const PointerEvent& /*e*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // Whether this component wants the per-step and per-frame hooks. Engine
  // components that are driven by their own system answer false and cost nothing.
  virtual bool wantsUpdates() const { return true; }
  // The hooks of updateHooksOf<T>(), told before the component joins its object, so that
  // the scene's hook passes skip what is only inherited empty. Unknown: both.
  void declareUpdateHooks(uint8_t hooks);
  uint8_t updateHooks() const { return wantsUpdates() ? updateHooks_ : 0; }

  // After a clone has copied the registered fields, before the clone wakes.
  virtual void afterClone(const Component& /*source*/) {}
  // Right after the component joins its object, before any field is set or hook runs.
  virtual void onAttached() {}

 private:
  friend class Scene;
  friend class SceneOrder;
  friend class GameObject;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  SlotId id_;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // onEnable ran and onDisable has not
  uint8_t updateHooks_ = kAllUpdateHooks;
  bool inOrder_ = false;      // has an entry in the scene's hook order, made under sortedKey_
  uint64_t orderSerial_ = 0;  // attach order, for the order among one object's components
  uint64_t sortedKey_ = 0;
};

// The update hooks type T overrides. One it cannot see (declared private or protected) counts
// as overridden: a skipped hook would be a bug, a visited empty one only costs a call.
template <class T>
constexpr uint8_t updateHooksOf() {
  uint8_t hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::physicsStep), void (Component::*)()>; })
    hooks |= kStepHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::frame), void (Component::*)()>; })
    hooks |= kFrameHook;
  return hooks;
}

}  // namespace eng
