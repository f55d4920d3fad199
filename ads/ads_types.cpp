/*
 * Registers the two advert behaviours with the type registry, each under its own class name.
 */
#include "ads/ads_types.h"

#include "ads/ads_manager.h"
#include "ads/ads_trigger_sc.h"
#include "platform/scene/type_registry.h"

namespace game {

void registerAdsTypes(eng::TypeRegistry& registry) {
  registry.add<AdsManager>("AdsManager");
  registry.add<AdsTriggerSC>("AdsTriggerSC");
}

}  // namespace game
