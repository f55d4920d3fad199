/*
 * Ties nine world behaviour classes to string names in a type registry that the caller owns and
 * passes in.
 */
#include "world/world_types.h"

#include "platform/scene/type_registry.h"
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

void registerWorldTypes(eng::TypeRegistry& registry) {
  // Each string matches its class name letter for letter, odd spellings included; the compiler
  // does not compare the two, so renaming a class leaves its string unchanged.
  registry.add<DollarPhysicSC>("DollarPhysicSC");
  registry.add<RewordSpawnSC>("RewordSpawnSC");
  registry.add<RewordPhysics>("RewordPhysics");
  registry.add<TreeSC>("TreeSC");
  registry.add<RotateScript>("RotateScript");
  registry.add<Deativer>("Deativer");
  registry.add<IEDeaciver>("IEDeaciver");
  registry.add<UI_Deativer>("UI_Deativer");
  registry.add<HouseController>("HouseController");
}

}  // namespace game
