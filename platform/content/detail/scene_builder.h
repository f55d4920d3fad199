#pragma once
#include <vector>

#include "platform/content/detail/scene_plan.h"
#include "platform/scene/handle.h"

namespace eng {
class Scene;
}

namespace eng::content {

// Builds a plan without errors into the scene inside beginLoading()/finishLoading().
// A field that still refuses its value (a component reference whose C++ type does not
// match) is an error: everything built is taken out again and nothing wakes.
// With wake false the scene is left loading (for checking into a scratch scene).
std::vector<ObjectRef> buildScenePlan(ScenePlan& plan, Scene& scene, GameObject* parent, ErrorList& errors,
                                      bool wake);

}  // namespace eng::content
