#pragma once
#include "core/game_types.h"
#include "platform/content/engine_types.h"
#include "platform/scene/type_registry.h"

namespace testsupport {

// Every type the main scene may name: the engine's, then the game's, as the shells register them.
inline eng::TypeRegistry& gameRegistry() {
  static eng::TypeRegistry registry = [] {
    eng::TypeRegistry r;
    eng::registerEngineTypes(r);
    game::registerGameTypes(r);
    return r;
  }();
  return registry;
}

}  // namespace testsupport
