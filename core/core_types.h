#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

// Adds the behaviours of core/ (the hub) to the registry.
void registerCoreTypes(eng::TypeRegistry& registry);

}  // namespace game
