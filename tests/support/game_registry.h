#pragma once
#include "app/session/game_registration.h"
#include "platform/scene/type_registry.h"

namespace testsupport {

// Every type the main scene may name: the engine's, then the game's, as the shells register them.
inline eng::TypeRegistry& gameRegistry() {
  static eng::TypeRegistry registry = [] {
    eng::TypeRegistry r;
    app::registerAllTypes(r);
    return r;
  }();
  return registry;
}

}  // namespace testsupport
