/*
 * Registers the four player behaviours under names equal to their class names; a new behaviour in
 * this group needs its own line here.
 */
#include "player/player_types.h"

#include "platform/scene/type_registry.h"
#include "player/magnite_mover.h"
#include "player/player_controller.h"
#include "player/player_magnite.h"
#include "player/player_trigger.h"

namespace game {

void registerPlayerTypes(eng::TypeRegistry& registry) {
  registry.add<PlayerController>("PlayerController");
  registry.add<PlayerTrigger>("PlayerTrigger");
  registry.add<PlayerMagnite>("PlayerMagnite");
  registry.add<MagniteMover>("MagniteMover");
}

}  // namespace game
