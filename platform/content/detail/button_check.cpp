/*
 * Walks the plan's object tree depth first, asks each built, untainted button for its binding
 * error and records any it gives under a path in the file.
 */
#include "platform/content/detail/button_check.h"

#include "platform/scene/type_registry.h"
#include "platform/ui/ui_button.h"

namespace eng::content {

namespace {

void checkTree(const PlanObject& o, const std::string& buttonType, ErrorList& errors) {
  for (auto& c : o.components) {
    // A component with nothing built is passed over first; the isA test is what makes the
    // static_cast below valid.
    if (!c.built || c.tainted || !c.type->isA(buttonType)) continue;
    const std::string problem = static_cast<const UiButton*>(c.built)->bindingError();
    if (problem.empty()) continue;
    // Point at the method when the file sets one, else at the button.
    std::string_view where = c.where;
    for (auto& f : c.fields)
      if (f.info->name == "method") where = f.where;
    errors.add(where, "button binding: " + problem);
  }
  for (auto& ch : o.children) checkTree(*ch, buttonType, errors);
}

}  // namespace

void checkButtonBindings(const ScenePlan& plan, const TypeRegistry& registry, ErrorList& errors) {
  const TypeInfo* button = registry.of<UiButton>();
  if (!button) return;
  for (auto& r : plan.roots) checkTree(*r, button->name, errors);
}

}  // namespace eng::content
