#pragma once
#include "platform/content/detail/scene_plan.h"

namespace eng {
class TypeRegistry;
}

namespace eng::content {

// After the fields are set: every UI button's binding names a component type, a method
// that type has, and a target object that carries such a component.
void checkButtonBindings(const ScenePlan& plan, const TypeRegistry& registry, ErrorList& errors);

}  // namespace eng::content
