/*
 * Binds each world and player behaviour, and the game controller, to the string under which the
 * registry knows it. The strings repeat the class names letter for letter, odd spellings included,
 * so renaming a class leaves its registered name as it was unless the string is changed too. The
 * producers and upgrade rows are not added here but by registerEconomyTypes.
 */
#include "core/game_types.h"

#include "core/game_controller.h"
#include "platform/scene/type_registry.h"
#include "player/magnite_mover.h"
#include "player/player_controller.h"
#include "player/player_magnite.h"
#include "player/player_trigger.h"
#include "world/deativer.h"
#include "world/dollar_physic_sc.h"
#include "world/house_controller.h"
#include "world/ie_deaciver.h"
#include "world/reword_physics.h"
#include "world/reword_spawn_sc.h"
#include "world/rotate_script.h"
#include "world/tree_sc.h"
#include "world/ui_deativer.h"

namespace game {

void registerGameTypes(eng::TypeRegistry& registry) {
  // Each subsystem adds its behaviours as it lands, one line each.
  registry.add<GameController>("GameController");
  // World.
  registry.add<DollarPhysicSC>("DollarPhysicSC");
  registry.add<RewordSpawnSC>("RewordSpawnSC");
  registry.add<RewordPhysics>("RewordPhysics");
  registry.add<TreeSC>("TreeSC");
  registry.add<RotateScript>("RotateScript");
  registry.add<Deativer>("Deativer");
  registry.add<IEDeaciver>("IEDeaciver");
  registry.add<UI_Deativer>("UI_Deativer");
  registry.add<HouseController>("HouseController");
  // Player.
  registry.add<PlayerController>("PlayerController");
  registry.add<PlayerTrigger>("PlayerTrigger");
  registry.add<PlayerMagnite>("PlayerMagnite");
  // Also attached from code: a producer's flyPile adds it to the clones it sends to the magnet.
  registry.add<MagniteMover>("MagniteMover");
}

}  // namespace game
