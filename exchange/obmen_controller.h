#pragma once
#include <cstdint>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"

namespace game {

class GameController;

// An exchanger in the world. It only notices the worker: arriving hands the machine's
// screens, coin template and scale to the hub and starts the hub's exchange; leaving
// stops it. While `Anim` (the building's appear animation) still exists the machine is
// dormant and ignores arrivals. The two kinds differ only in which hub operations they call.
class ObmenStation : public eng::Behaviour {
 public:
  int32_t Koef = 1;               // every amount of a tick is multiplied by it
  eng::Ref<eng::Animator> Anim;   // the building's animation controller; destroyed once it stands
  eng::Ref<GameController> GC;
  eng::ObjectRef EkranOn;         // the screen while exchanging
  eng::ObjectRef EkranOff;        // the screen while idle
  eng::ObjectRef Coin;            // inactive template of the flying coin

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

  static void describe(eng::TypeBuilder<ObmenStation>& t);

 protected:
  using StartOperation = void (GameController::*)(int32_t);
  using StopOperation = void (GameController::*)();
  ObmenStation(StartOperation start, StopOperation stop) : start_(start), stop_(stop) {}

 private:
  StartOperation start_;
  StopOperation stop_;
};

// Money into bitcoin, 2 for 1, with the paying pulse.
class ObmenController : public ObmenStation {
 public:
  ObmenController();
};

// Diamonds into etcoin, 2 for 1.
class ObmenController2 : public ObmenStation {
 public:
  ObmenController2();
};

}  // namespace game
