#pragma once

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"

namespace game {

class GameController;

// The house's trigger volume: the player stepping in opens the house menu, but only
// once the building's animation controller is gone (the site removes it when the
// house is finished).
class HouseController : public eng::Behaviour {
 public:
  eng::Ref<eng::Animator> Anim;
  eng::Ref<GameController> GC;
  eng::ObjectRef _OpenMenu;

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;

  static void describe(eng::TypeBuilder<HouseController>& t);
};

}  // namespace game
