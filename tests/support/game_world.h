#pragma once
// One test world for the game's behaviours: a scene stated in the scene format and
// loaded through the real loader, over the services a shell gives it (a memory store,
// a log with a capture, a fake OS, recording haptics), and the frame loop that drives it.
// Fixture worlds live as JSON files beside the tests that use them.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/game_registration.h"
#include "core/game_controller.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/scene.h"
#include "platform/services/haptics.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/store/memory_store.h"
#include "platform/scene/frame_loop.h"
#include "platform/ui/ui_system.h"
#include "tests/support/game_registry.h"

namespace testsupport {

// A fixture scene of a test folder: tests/<folder>/fixtures/<name>.
inline std::string fixturePath(std::string_view folder, std::string_view name) {
  return std::string(GAME_SOURCE_DIR) + "/tests/" + std::string(folder) + "/fixtures/" + std::string(name);
}

struct GameWorld {
  eng::MemoryStore store;
  eng::Log log;
  eng::LogCapture logged{log};
  eng::FakeOs os;
  eng::RecordingHaptics haptics;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::FrameLoop> loop;
  // What every game world has, once open: the hub and the worker (null when the file has none).
  game::GameController* gc = nullptr;
  eng::GameObject* player = nullptr;

  // A fresh scene over the services (and the store's current content), built from the
  // scene file at `path` as the shells build theirs: the file's seed and gravity first,
  // then its objects, woken together. A file the loader refuses throws, failing the test.
  void open(const std::string& path) {
    loop.reset();
    scene.reset();
    eng::Services services;
    services.store = &store;
    services.log = &log;
    services.os = &os;
    services.haptics = &haptics;
    scene = std::make_unique<eng::Scene>(gameRegistry(), services);
    eng::Scene* s = scene.get();
    haptics.setClock([s] { return s->clock().seconds(); });
    loop = std::make_unique<eng::FrameLoop>(*scene);
    eng::SceneLoadOptions options;
    options.beforeBuild = [s](const eng::SceneSettings& settings) {
      s->random().reseed(settings.seed);
      app::applySceneSettings(*s, settings);
    };
    (void)check(eng::loadSceneFile(*scene, path, options));
    gc = game::findGameController(*scene);
    player = scene->findWithTag("Player");
  }

  // More of the world, stated in the scene format, loaded into the open scene between
  // frames; its behaviours wake as the file is built. Returns the file's top-level objects.
  std::vector<eng::GameObject*> add(std::string_view json, std::string_view fileName = "added.json") {
    const eng::SceneLoad loaded = check(eng::loadSceneText(*scene, json, fileName));
    std::vector<eng::GameObject*> roots;
    for (const auto& r : loaded.roots) roots.push_back(r.get());
    return roots;
  }

  // The object at a path of names from the roots ("Canvas/JoystickBG/Knob"); a missing
  // one throws, so a fixture that lost an object fails by name.
  eng::GameObject& at(std::string_view path) const {
    eng::GameObject* o = scene->findByPath(path);
    if (!o) throw std::runtime_error("the test world has no object " + std::string(path));
    return *o;
  }
  template <class T>
  T& component(std::string_view path) const {
    T* c = at(path).getComponent<T>();
    if (!c) throw std::runtime_error("the object " + std::string(path) + " has no such component");
    return *c;
  }

  double now() const { return scene->clock().seconds(); }
  eng::UiSystem& ui() { return scene->system<eng::UiSystem>(); }

 private:
  static eng::SceneLoad check(eng::SceneLoadResult loaded) {
    if (!loaded) throw std::runtime_error("the test world does not load:\n" + eng::formatErrors(loaded.error()));
    return std::move(loaded).value();
  }
};

}  // namespace testsupport
