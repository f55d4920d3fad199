#pragma once
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/time/routine.h"

namespace eng {

// Base of the game's behaviours: a component with timed routines started and stopped by name.
class Behaviour : public Component {
 public:
  // Runs the routine at once up to its first wait. Refused (logged) while the object is inactive.
  void startRoutine(std::string name, Routine routine);
  void stopRoutines(std::string_view name);
  void stopAllRoutines();
  bool routineRunning(std::string_view name) const;

  GameObject& gameObject() const { return object(); }
};

}  // namespace eng
