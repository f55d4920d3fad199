#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

// Adds the behaviours of player/ (movement, hit-box, magnet) to the registry.
void registerPlayerTypes(eng::TypeRegistry& registry);

}  // namespace game
