#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

// Adds the behaviours of world/ (trees, stones, pickups, scene utilities) to the registry.
void registerWorldTypes(eng::TypeRegistry& registry);

}  // namespace game
