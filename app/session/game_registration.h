#pragma once

namespace eng {
class Scene;
class TypeRegistry;
struct SceneSettings;
}  // namespace eng

namespace app {

// The game's behaviours, folder by folder: each game folder registers its own types.
void registerGameTypes(eng::TypeRegistry& registry);

// Every type a scene file may name: the engine's, then the game's behaviours.
void registerAllTypes(eng::TypeRegistry& registry);

// Applies what a scene file sets for the whole world, beyond its seed.
void applySceneSettings(eng::Scene& scene, const eng::SceneSettings& settings);

}  // namespace app
