/*
 * Opens the house menu through the game controller when the player enters the trigger.
 */
#include "world/house_controller.h"

#include "core/game_controller.h"

namespace game {

void HouseController::describe(eng::TypeBuilder<HouseController>& t) {
  t.field("Anim", &HouseController::Anim);
  t.field("GC", &HouseController::GC);
  t.field("_OpenMenu", &HouseController::_OpenMenu);
}

void HouseController::start() {
  // Without a hub in the scene, GC keeps the value it already had.
  if (auto* hub = findGameController(scene())) GC = hub;
}

void HouseController::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player") || Anim) return;
  if (GC) GC->MenuOpen(_OpenMenu);
}

}  // namespace game
