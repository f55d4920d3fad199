#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

// The advert service and the player's reward-pickup trigger.
void registerAdsTypes(eng::TypeRegistry& registry);

}  // namespace game
