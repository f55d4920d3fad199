#pragma once

#include "platform/scene/behaviour.h"

namespace game {

// Hides its own object; bound to UI buttons and animation events.
class UI_Deativer : public eng::Behaviour {
 public:
  void Disable() { object().setActive(false); }

  static void describe(eng::TypeBuilder<UI_Deativer>& t) { t.method("Disable", &UI_Deativer::Disable); }
};

}  // namespace game
