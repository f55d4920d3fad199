#pragma once
#include <cstddef>
#include <string_view>

#include "platform/content/detail/scene_plan.h"

namespace eng {
class TypeRegistry;
}

namespace eng::content {

// Reads a scene file's text into a plan: every object entry checked against the
// registry, templates expanded with their overrides, references resolved. Every
// problem found goes to `errors`; the plan is only worth building when there is none.
// What a plan may hold, templates expanded.
struct PlanLimits {
  size_t objects = 0;
  size_t values = 0;  // field values, each element of an array counted
};
ScenePlan readScenePlan(std::string_view text, const TypeRegistry& registry, PlanLimits limits, ErrorList& errors);

// Objects and components in the plan's scene tree (not counting template bodies).
size_t countObjects(const ScenePlan& plan);
size_t countComponents(const ScenePlan& plan);

}  // namespace eng::content
