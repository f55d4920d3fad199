/*
 * Tells the engine which types exist and passes a scene file's world settings on to the systems
 * that use them. The type registry has to be filled before a scene that names those types is
 * loaded.
 */
#include "app/session/game_registration.h"

#include "construction/construction_types.h"
#include "ads/ads_types.h"
#include "core/core_types.h"
#include "economy/economy_types.h"
#include "exchange/exchange_types.h"
#include "platform/content/engine_types.h"
#include "platform/content/scene_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "player/player_types.h"
#include "world/world_types.h"

namespace app {

void registerGameTypes(eng::TypeRegistry& registry) {
  // One line a game folder; a folder that lands adds its own.
  game::registerCoreTypes(registry);
  game::registerWorldTypes(registry);
  game::registerPlayerTypes(registry);
  game::registerConstructionTypes(registry);
  game::registerAdsTypes(registry);
  game::registerExchangeTypes(registry);
  game::registerEconomyTypes(registry);
}

void registerAllTypes(eng::TypeRegistry& registry) {
  eng::registerEngineTypes(registry);
  registerGameTypes(registry);
}

// GameSession::open calls this from the loader's beforeBuild hook, where it also handles the seed.
void applySceneSettings(eng::Scene& scene, const eng::SceneSettings& settings) {
  scene.system<eng::PhysicsWorld>().setGravity(settings.gravity);
}

}  // namespace app
