#pragma once
// The economy's test world (fixtures/economy_world.json): the hub with its wallets, a
// worker with hit-box and magnet, the four producers in their buildings and the house
// menu with its eleven upgrade rows.
#include <string>

#include "core/game_controller.h"
#include "economy/money_passive_controller.h"
#include "economy/upgrade_box_class.h"
#include "tests/support/game_world.h"

namespace test {

struct EconomyWorld : testsupport::GameWorld {
  // Where the worker waits, away from every machine.
  static constexpr eng::Vec3 kAway{0, 1, -30};

  void build() {
    open(testsupport::fixturePath("economy", "economy_world.json"));
  }

  game::MoneyPassiveController& washer() { return *gc->StiralkaSC; }
  game::MoneyPassiveController& farm() { return *gc->FermaSC; }
  game::MoneyPassiveController& collector() { return *gc->OrePassiveSC; }
  game::Upgrade_Box_Class& row(int i) { return *gc->Upgrades[size_t(i)]; }

  // The worker walks onto the machine (its trigger reports at the next physics step), or away.
  void stepOn(const game::MoneyPassiveController& producer) {
    player->setPosition(producer.object().position() + eng::Vec3(0, 1, 0));
    frames(2);
  }
  void stepAway() {
    player->setPosition(kAway);
    frames(2);
  }

  // Every producer stops producing, so that contents stay as a test sets them.
  void stillProducers() {
    for (auto* p : {&washer(), &farm(), &collector(), gc->EfirSC.get()}) p->SpeedVoid(0);
  }

  // Runs whole frames up to the first one at or after game time `t`.
  void until(double t) {
    while (now() < t - 1e-9) frames(1);
  }
  void frames(int n) { loop->runFixedFrames(uint64_t(n)); }
  void seconds(double s) { loop->runForSeconds(s); }
};

}  // namespace test
