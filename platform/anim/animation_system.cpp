#include "platform/anim/animation_system.h"

#include <algorithm>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace eng {

AnimationSystem::~AnimationSystem() {
  for (Animator* a : list_)
    if (a) a->system_ = nullptr;
}

void AnimationSystem::add(Animator& animator) {
  if (animator.system_) return;
  animator.system_ = this;
  animator.listIndex_ = list_.size();
  list_.push_back(&animator);
  ++count_;
}

void AnimationSystem::remove(Animator& animator) {
  if (animator.system_ != this) return;
  list_[animator.listIndex_] = nullptr;
  animator.system_ = nullptr;
  holes_ = true;
  --count_;
}

void AnimationSystem::compact() {
  if (!holes_) return;
  size_t out = 0;
  for (Animator* a : list_) {
    if (!a) continue;
    a->listIndex_ = out;
    list_[out++] = a;
  }
  list_.resize(out);
  holes_ = false;
}

void AnimationSystem::frameUpdate(float dt) {
  // Animators that start playing during this pass (an event showed an object) begin next frame.
  const size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = list_[i];
    if (!a || a->object().pendingDestroy()) continue;
    // The passed events point into the controller; an event may replace it.
    const std::shared_ptr<const AnimatorController> keep = a->controller_;
    passed_.clear();
    a->update(dt, passed_);
    if (!passed_.empty()) fireEvents(*a, passed_);
  }
  compact();
}

void AnimationSystem::fireEvents(Animator& animator, const std::vector<const AnimationEvent*>& events) {
  const ComponentRef self(&animator);
  const ObjectRef owner = animator.objectRef();
  const uint32_t serial = animator.playSerial_;
  for (const AnimationEvent* e : events) {
    // Stop when a handler disabled, restarted or deactivated this animator: the rest of
    // this pass no longer plays.
    auto* a = static_cast<Animator*>(self.get());
    GameObject* o = owner.get();
    if (!a || !o || a->playSerial_ != serial || !a->running_ || o->pendingDestroy()) return;

    calls_.clear();
    for (const auto& c : o->components())
      if (const TypeInfo* type = c->type())
        if (const MethodInfo* m = type->method(e->method)) calls_.push_back({ComponentRef(c.get()), m});
    if (calls_.empty()) {
      a->warnOnce("method:" + e->method,
                  "animation event on " + o->name() + ": no component there has a method \"" + e->method + "\"");
      continue;
    }
    // Handlers may add components to the object; the calls were gathered first.
    const size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
      const Call call = calls_[i];
      if (Component* c = call.target.get()) call.method->invoke(*c, e->argument);
    }
  }
}

}  // namespace eng
