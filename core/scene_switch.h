#pragma once
#include "platform/scene/game_object.h"

namespace game {

// Shows or hides a scene object the scene may have left unset.
inline void setActive(const eng::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace game
