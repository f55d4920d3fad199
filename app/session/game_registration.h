#pragma once

namespace eng {
class Scene;
class TypeRegistry;
struct SceneSettings;
}  // namespace eng

namespace app {

// Adds the game's behaviours to the registry, after the engine's own types.
void registerGameBehaviours(eng::TypeRegistry& registry);

// Applies what a scene file sets for the whole world, beyond its seed.
void applySceneSettings(eng::Scene& scene, const eng::SceneSettings& settings);

}  // namespace app
