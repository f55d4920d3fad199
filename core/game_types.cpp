#include "core/game_types.h"

#include "platform/scene/type_registry.h"

namespace game {

void registerGameTypes(eng::TypeRegistry& registry) {
  // Each subsystem adds its behaviours here as it lands.
  (void)registry;
}

}  // namespace game
