#include "app/session/game_registration.h"

#include "core/game_types.h"
#include "platform/content/engine_types.h"
#include "platform/content/scene_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"

namespace app {

void registerAllTypes(eng::TypeRegistry& registry) {
  eng::registerEngineTypes(registry);
  game::registerGameTypes(registry);
}

void applySceneSettings(eng::Scene& scene, const eng::SceneSettings& settings) {
  scene.system<eng::PhysicsWorld>().setGravity(settings.gravity);
}

}  // namespace app
