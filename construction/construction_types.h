#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

// Build sites, tiles, their pay zones and signs, the token spawner and its tokens.
void registerConstructionTypes(eng::TypeRegistry& registry);

}  // namespace game
