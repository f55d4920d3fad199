/*
 * Resolves references through their scene by id, switches components on and off, and hands a
 * behaviour's named routines to the scene under the behaviour's Component pointer.
 */
#include "platform/scene/component.h"

#include "platform/base/assert.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace eng {

ObjectRef Component::objectRef() const { return object_->ref(); }
Scene& Component::scene() const { return object_->scene(); }

// While the scene loads, or the object is inactive or being destroyed, only the flag changes.
// Otherwise the scene is told after the flag is set, so isActiveAndEnabled() already gives the new
// answer.
void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Scene& s = scene();
  if (s.loading() || !object_->activeInHierarchy() || object_->pendingDestroy()) return;
  if (on)
    s.enableComponent(*this);
  else
    s.disableComponent(*this);
}

void Component::declareUpdateHooks(uint8_t hooks) {
  ENG_ASSERT(!object_, "declared a component's update hooks after it joined its object");
  updateHooks_ = hooks;
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

// Null leaves the reference empty; otherwise the component must already have its object, through
// which scene() is reached.
ComponentRef::ComponentRef(const Component* c) {
  if (c) {
    scene_ = &c->scene();
    id_ = c->id();
  }
}

// Looked up by id on every call, so the scene must outlive the reference.
Component* ComponentRef::get() const { return scene_ ? scene_->component(id_) : nullptr; }

GameObject* ObjectRef::get() const { return scene_ ? scene_->object(id_) : nullptr; }

GameObject* ObjectRef::operator->() const {
  GameObject* o = get();
  ENG_ASSERT(o, "used an empty object reference: check it, or its target was destroyed");
  return o;
}

// Only the object's state counts: a disabled component can still start routines. A refused routine
// is discarded, not kept for later.
void Behaviour::startRoutine(std::string name, Routine routine) {
  if (!object().activeInHierarchy() || object().pendingDestroy()) {
    if (Log* log = scene().services().log)
      log->warn("routine " + name + " not started: " + object().name() + " is inactive");
    return;
  }
  scene().routines().start(static_cast<const Component*>(this), std::move(name), std::move(routine));
}

void Behaviour::stopRoutines(std::string_view name) { scene().routines().stop(static_cast<const Component*>(this), name); }
void Behaviour::stopAllRoutines() { scene().routines().stopAll(static_cast<const Component*>(this)); }
bool Behaviour::routineRunning(std::string_view name) const {
  return scene().routines().running(static_cast<const Component*>(this), name) > 0;
}

}  // namespace eng
