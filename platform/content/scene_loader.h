#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/content/load_error.h"
#include "platform/content/scene_settings.h"
#include "platform/scene/handle.h"

namespace eng {

class GameObject;
class Scene;
class TypeRegistry;

struct SceneLoadOptions {
  // The file's top-level objects go under this object; null puts them at the scene's roots.
  GameObject* parent = nullptr;
  // Upper bound on objects after templates are expanded, so that a file of templates
  // placing each other many times over is refused instead of eating the memory.
  size_t maxObjects = 200000;
  // Likewise for field values (each element of an array counts one), so that a template
  // holding a long array, placed many times, is refused too.
  size_t maxValues = 2000000;
  // Called with the file's settings once the file is found sound, before anything of it
  // is built or woken: the place to seed the scene's random numbers or set its gravity.
  std::function<void(const SceneSettings&)> beforeBuild;
};

struct SceneLoadCounts {
  size_t objects = 0;     // every object placed, template instances expanded
  size_t components = 0;  // components and behaviours on those objects
  size_t templates = 0;   // template definitions in the file
};

// What loading or checking a sound scene file gave.
struct SceneLoad {
  SceneSettings settings;
  SceneLoadCounts counts;
  std::vector<ObjectRef> roots;  // the file's top-level objects, in file order (none when checking)
};

// Every error of a file, in the order found, each reported once. On any error nothing was
// added to the scene; formatErrors() gives them as text.
using SceneLoadResult = Result<SceneLoad, std::vector<LoadError>>;

// Validates the whole file first; only a file without errors is built into the scene,
// inside beginLoading()/finishLoading(), so that every active behaviour gets awake and
// enable once everything is in place. `fileName` only names the file in errors.
// A value that a field refuses only while it is being set takes the built objects out
// again before anything wakes; that flushes the scene's pending destroys, so load
// between frames, as the shells do.
[[nodiscard]] SceneLoadResult loadSceneText(Scene& scene, std::string_view text, std::string_view fileName,
                                            const SceneLoadOptions& options = {});
[[nodiscard]] SceneLoadResult loadSceneFile(Scene& scene, const std::string& path,
                                            const SceneLoadOptions& options = {});

// The same checks as loading, including building the objects, but into a scratch scene
// that is never woken: no behaviour code runs.
[[nodiscard]] SceneLoadResult checkSceneText(const TypeRegistry& registry, std::string_view text,
                                             std::string_view fileName, const SceneLoadOptions& options = {});
[[nodiscard]] SceneLoadResult checkScene(const TypeRegistry& registry, const std::string& path,
                                         const SceneLoadOptions& options = {});

}  // namespace eng
