/*
 * Registers the exchange's component types under the names given here, adding ObmenStation before
 * the two controllers that list it as their base.
 */
#include "exchange/exchange_types.h"

#include "exchange/bitcoin_obmen_physics.h"
#include "exchange/obmen_controller.h"
#include "platform/scene/type_registry.h"

namespace game {

void registerExchangeTypes(eng::TypeRegistry& registry) {
  registry.add<ObmenStation>("ObmenStation");
  registry.add<ObmenController, ObmenStation>("ObmenController");
  registry.add<ObmenController2, ObmenStation>("ObmenController2");
  registry.add<BitcoinObmenPhysics>("BitcoinObmenPhysics");
}

}  // namespace game
