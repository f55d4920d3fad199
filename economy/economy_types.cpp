/*
 * Registers the producer and the upgrade row, each under a name equal to its class name.
 */
#include "economy/economy_types.h"

#include "economy/money_passive_controller.h"
#include "economy/upgrade_box_class.h"
#include "platform/scene/type_registry.h"

namespace game {

void registerEconomyTypes(eng::TypeRegistry& registry) {
  registry.add<MoneyPassiveController>("MoneyPassiveController");
  registry.add<Upgrade_Box_Class>("Upgrade_Box_Class");
}

}  // namespace game
