/*
 * Registers the hub and the two notice behaviours under fixed names, then hands the same registry
 * to the icons, which add their own drawings.
 */
#include "core/core_types.h"

#include "core/damaged_save_notice.h"
#include "core/game_controller.h"
#include "core/game_icons.h"
#include "core/save_trouble_notice.h"
#include "platform/scene/type_registry.h"

namespace game {

void registerCoreTypes(eng::TypeRegistry& registry) {
  registry.add<GameController>("GameController");
  registry.add<DamagedSaveNotice>("DamagedSaveNotice");
  registry.add<SaveTroubleNotice>("SaveTroubleNotice");
  registerGameIcons(registry);
}

}  // namespace game
