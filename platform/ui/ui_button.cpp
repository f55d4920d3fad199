/*
 * Resolves a button's binding by name at the moment of the click and calls it through the type
 * registry. A click first asks for a binding error, which checks the names, the argument kind and
 * the target in turn, and goes on to the call only when that comes back empty.
 */
#include "platform/ui/ui_button.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace eng {

Component* UiButton::targetComponent() const {
  GameObject* o = target.get();
  if (!o) return nullptr;
  // Matches by isA, so the first component of the named type or of a type derived from it is
  // taken.
  for (auto& c : o->components())
    if (c->type() && c->type()->isA(component)) return c.get();
  return nullptr;
}

std::string UiButton::bindingError() const {
  if (component.empty() && method.empty()) return {};
  if (component.empty()) return "method \"" + method + "\" is set without a component type";
  if (method.empty()) return "component \"" + component + "\" is set without a method";
  const TypeInfo* type = scene().types().find(component);
  if (!type) return "unknown component type \"" + component + "\"";
  const MethodInfo* m = type->method(method);
  if (!m) return component + " has no method \"" + method + "\"";
  if (m->arg != MethodArg::None && m->arg != MethodArg::Int && m->arg != MethodArg::String)
    return component + "." + method + " takes an argument a button cannot pass (only none, an int or a string)";
  if (!target) return "no target object for " + component + "." + method;
  if (!targetComponent()) return "target " + target->name() + " has no " + component;
  return {};
}

void UiButton::click() {
  // Counted before the binding is looked at, so unbound and broken buttons count their clicks too.
  ++clicks_;
  if (component.empty() && method.empty()) return;
  if (std::string err = bindingError(); !err.empty()) {
    scene().services().log->error("button " + object().name() + ": " + err);
    return;
  }
  // Not null here: the empty error above means this same lookup has just succeeded.
  Component* c = targetComponent();
  const MethodInfo* m = c->type()->method(method);  // the target's own type: a subclass may override
  switch (m->arg) {
    case MethodArg::Int: m->invoke(*c, FieldValue(intArgument)); break;
    case MethodArg::String: m->invoke(*c, FieldValue(stringArgument)); break;
    default: m->invoke(*c, FieldValue()); break;
  }
}

}  // namespace eng
