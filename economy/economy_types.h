#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

// Adds the types of economy/ (producers, upgrade rows) to the registry.
void registerEconomyTypes(eng::TypeRegistry& registry);

}  // namespace game
