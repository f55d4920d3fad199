#pragma once
// The exchange's test world (fixtures/exchange_world.json): the hub with its wallets, a
// worker, an exchanger of each kind (scale 1 and 2) and a dormant one in a building whose
// animation controller still exists.
#include "core/game_controller.h"
#include "exchange/obmen_controller.h"
#include "tests/support/game_world.h"

namespace test {

struct ExchangeWorld : testsupport::GameWorld {
  static constexpr eng::Vec3 kAway{0, 1, -30};

  void build() {
    open(testsupport::fixturePath("exchange", "exchange_world.json"));
  }

  // The worker arrives on the machine, or leaves: its trigger reports at the next physics
  // step, and two frames always hold one.
  void stepOn(std::string_view path) {
    player->setPosition(at(path).position() + eng::Vec3(0, 1, 0));
    frames(2);
  }
  void stepAway() {
    player->setPosition(kAway);
    frames(2);
  }
  // Whether the machine's working screen shows (and its idle one does not).
  bool working(std::string_view path) {
    return at(path).child(0)->activeSelf() && !at(path).child(1)->activeSelf();
  }
  bool idle(std::string_view path) { return !at(path).child(0)->activeSelf() && at(path).child(1)->activeSelf(); }

  void until(double t) {
    while (now() < t - 1e-9) frames(1);
  }
  void frames(int n) { loop->runFixedFrames(uint64_t(n)); }
  void seconds(double s) { loop->runForSeconds(s); }
};

}  // namespace test
