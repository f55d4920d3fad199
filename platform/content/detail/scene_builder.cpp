/*
 * Turns a checked plan into live scene objects in passes: the trees are created and each plan
 * entry notes what was built for it, then field values are set through those notes, then button
 * bindings are checked. All of this happens after beginLoading(), before anything can wake. If the
 * error list holds anything by the end, the new roots are destroyed and no refs are returned;
 * otherwise the refs come back in the order of plan.roots.
 */
#include "platform/content/detail/scene_builder.h"

#include "platform/anim/animation_library.h"
#include "platform/content/detail/button_check.h"
#include "platform/scene/scene.h"

namespace eng::content {

namespace {

GameObject* createTree(PlanObject& p, Scene& scene, GameObject* parent) {
  GameObject* o = scene.createObject(p.name, parent);
  p.built = o;
  o->setTag(p.tag);
  o->setLocalPlacement(p.position, p.rotation, p.scale);
  for (auto& c : p.components) {
    c.built = o->attachComponent(c.type->create(), c.type->key);
    if (!c.enabled) c.built->setEnabled(false);
  }
  for (auto& ch : p.children) createTree(*ch, scene, o);
  if (!p.active) o->setActive(false);
  return o;
}

FieldValue materialize(const PendingValue& v) {
  switch (v.kind) {
    case PendingValue::Kind::Plain: return v.plain;
    case PendingValue::Kind::Ref: {
      const PlanRef& r = v.ref;
      // A reference without a target, or whose target was not built, becomes an empty one of its
      // own kind.
      if (!r.object || !r.object->built) return r.component ? FieldValue(ComponentRef()) : FieldValue(ObjectRef());
      if (!r.component) return FieldValue(r.object->built->ref());
      // componentIndex is a position in the plan's list, so the live component is taken from
      // there.
      return FieldValue(ComponentRef(r.object->components[r.componentIndex].built));
    }
    case PendingValue::Kind::Array: {
      FieldArray out;
      out.reserve(v.items.size());
      for (auto& item : v.items) out.push_back(materialize(item));
      return FieldValue(std::move(out));
    }
  }
  return v.plain;
}

void setFields(PlanObject& p, ErrorList& errors) {
  for (auto& c : p.components)
    for (auto& f : c.fields) {
      std::string err;
      if (!f.info->set(*c.built, materialize(f.value), err)) {
        errors.add(f.where, err);
        c.tainted = true;
      }
    }
  for (auto& ch : p.children) setFields(*ch, errors);
}

}  // namespace

std::vector<ObjectRef> buildScenePlan(ScenePlan& plan, Scene& scene, GameObject* parent, ErrorList& errors,
                                      bool wake) {
  scene.beginLoading();
  std::vector<GameObject*> roots;
  roots.reserve(plan.roots.size());
  for (auto& r : plan.roots) roots.push_back(createTree(*r, scene, parent));
  // Every object and component exists before any field is set, so references can point anywhere.
  for (auto& r : plan.roots) setFields(*r, errors);
  checkButtonBindings(plan, scene.types(), errors);

  // Errors that were in the list before this call count too.
  if (!errors.empty()) {
    // Marked objects never wake; flushing frees them before anything can run.
    for (GameObject* r : roots) scene.destroy(r);
    scene.finishLoading();
    scene.flushDestroys();
    return {};
  }
  std::vector<ObjectRef> refs;
  refs.reserve(roots.size());
  for (GameObject* r : roots) refs.push_back(r->ref());
  if (wake) {
    // Animators look their controller up when they are enabled, in finishLoading.
    if (!plan.animations.empty()) {
      auto& library = scene.system<AnimationLibrary>();
      for (auto& a : plan.animations) library.add(a.name, a.controller);
    }
    scene.finishLoading();
  }
  // With wake false the plan's animations are not added to the library either.
  return refs;
}

}  // namespace eng::content
