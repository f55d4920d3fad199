#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

// Adds the types of exchange/ (the two exchanger kinds, the flying coin) to the registry.
void registerExchangeTypes(eng::TypeRegistry& registry);

}  // namespace game
