#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

// Adds every behaviour of the game to the registry (scene files, clones, bindings, tools).
void registerGameTypes(eng::TypeRegistry& registry);

}  // namespace game
