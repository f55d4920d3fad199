#pragma once
// Internal to platform/content: the file's "animations" into the animation module's data.
#include <functional>
#include <string>
#include <string_view>

#include "platform/content/detail/json_value.h"
#include "platform/content/detail/scene_plan.h"

namespace eng {
class TypeRegistry;
}

namespace eng::content {

// "animations": {"Name": {"flags": {...}, "states": [...]}, ...}
void readAnimations(JsonValue j, const std::string& where, ScenePlan& plan, ErrorList& errors);

// Every Animator in the plan's scene tree names a controller the file (or `known`) has;
// every event of that controller calls a method some component on the animator's object
// has, with an argument it takes; every track's path leads to an object.
void checkAnimators(const ScenePlan& plan, const TypeRegistry& registry,
                    const std::function<bool(std::string_view)>& known, ErrorList& errors);

}  // namespace eng::content
