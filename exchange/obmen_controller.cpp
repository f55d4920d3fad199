#include "exchange/obmen_controller.h"

#include "core/game_controller.h"

namespace game {

ObmenController::ObmenController() : ObmenStation(&GameController::ObmenStart, &GameController::ObmenStop) {}
ObmenController2::ObmenController2() : ObmenStation(&GameController::ObmenStart2, &GameController::ObmenStop2) {}

void ObmenStation::start() { GC = findGameController(scene()); }

void ObmenStation::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player") || Anim || !GC) return;
  // The hub holds one set of screens, coin and scale: the exchanger entered last.
  GC->EkranOn = EkranOn;
  GC->EkranOff = EkranOff;
  GC->Coin = Coin;
  (GC.get()->*start_)(Koef);
}

void ObmenStation::onTriggerExit(eng::Collider& other) {
  // Leaving stops the exchange whatever `Anim` says.
  if (!other.object().compareTag("Player") || !GC) return;
  (GC.get()->*stop_)();
}

void ObmenStation::describe(eng::TypeBuilder<ObmenStation>& t) {
  t.field("Koef", &ObmenStation::Koef)
      .field("Anim", &ObmenStation::Anim)
      .field("GC", &ObmenStation::GC)
      .field("EkranOn", &ObmenStation::EkranOn)
      .field("EkranOff", &ObmenStation::EkranOff)
      .field("Coin", &ObmenStation::Coin);
}

}  // namespace game
