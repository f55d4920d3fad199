#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace eng {

// A button: a click calls a named method of a component on a target object, through
// the type registry's method table (TypeInfo::method(name)->invoke). The method takes
// no argument, an Int (intArgument is passed) or a String (stringArgument is passed).
// A button with neither component nor method set clicks without calling anything.
//
// The UI system clicks it when a press that began on it (or on an element inside it)
// is released over it while it is interactable; see UiSystem.
class UiButton : public Component {
 public:
  bool interactable = true;
  ObjectRef target;
  std::string component;  // the registered type name of the component to call
  std::string method;
  int32_t intArgument = 0;
  std::string stringArgument;

  bool wantsUpdates() const override { return false; }

  // Why the binding cannot be called; empty when it can (or when there is none).
  // The content loader reports this for every button of a scene it loads.
  std::string bindingError() const;
  // Calls the bound method; a broken binding is logged and nothing is called.
  void click();

  int clickCount() const { return clicks_; }
  bool pressed() const { return pressedBy_ > 0; }  // held down by some pointer, for the renderer
  void addPress() { ++pressedBy_; }
  void removePress() {
    if (pressedBy_ > 0) --pressedBy_;
  }

  static void describe(TypeBuilder<UiButton>& t) {
    t.field("interactable", &UiButton::interactable);
    t.field("target", &UiButton::target);
    t.field("component", &UiButton::component);
    t.field("method", &UiButton::method);
    t.field("intArgument", &UiButton::intArgument);
    t.field("stringArgument", &UiButton::stringArgument);
  }

 private:
  Component* targetComponent() const;

  int clicks_ = 0;
  int pressedBy_ = 0;
};

}  // namespace eng
