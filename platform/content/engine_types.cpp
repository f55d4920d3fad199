/*
 * Fills a type registry with the engine's component types by calling each module's registration in
 * turn, scene types first.
 */
#include "platform/content/engine_types.h"

#include "platform/anim/anim_types.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/ui_types.h"

namespace eng {

void registerEngineTypes(TypeRegistry& registry) {
  registerSceneTypes(registry);
  registerPhysicsTypes(registry);
  registerAnimTypes(registry);
  registerUiTypes(registry);
}

}  // namespace eng
