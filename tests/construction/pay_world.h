#pragma once
// A small world for sites and tiles (fixtures/pay_world.json): the hub, a worker whose
// magnet is a trigger tagged "Player" and who carries the token spawner, two build sites,
// a bridge site and two tiles (the second starts locked). Prices are set per test before
// the first frame; the store outlives the scene, so a test can quit and start again.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "construction/builder_sc.h"
#include "construction/plitka_controller.h"
#include "construction/visual_build_sc.h"
#include "construction/visual_buidl_phfysic.h"
#include "core/game_controller.h"
#include "platform/content/scene_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/haptics.h"
#include "platform/services/log.h"
#include "platform/store/memory_store.h"
#include "platform/scene/frame_loop.h"
#include "tests/support/game_registry.h"

namespace game::test {

struct Price {
  int32_t first = 0;   // Money on a site, Bitcoin on a tile
  int32_t second = 0;  // Ore on a site, Efir on a tile
};

class PayWorld : public ::testing::Test {
 protected:
  eng::MemoryStore store;
  eng::Log log;
  eng::RecordingHaptics haptics;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::FrameLoop> loop;
  std::map<std::string, Price> prices;  // by object name, applied at every start
  std::map<std::string, int32_t> wallets;  // "MoneyInt"..., written to the store before a start
  std::function<void()> beforeStart;       // scene content set by a test, before the first frame

  // Builds the world over the store and runs its first frame (the start-up). In play, the
  // consent is given and the one-second loading runs out first.
  void start(bool inPlay = true) {
    scene.reset();
    for (auto& [key, value] : wallets) store.setInt(key, value);
    wallets.clear();
    if (inPlay) store.setInt("ConsentAccept", 1);
    eng::Services services;
    services.store = &store;
    services.log = &log;
    services.haptics = &haptics;
    scene = std::make_unique<eng::Scene>(testsupport::gameRegistry(), services);
    eng::Scene* s = scene.get();
    haptics.setClock([s] { return s->clock().seconds(); });
    auto loaded = eng::loadSceneFile(*scene, GAME_SOURCE_DIR "/tests/construction/fixtures/pay_world.json");
    ASSERT_TRUE(loaded) << eng::formatErrors(loaded.error());
    for (auto& [name, price] : prices) {
      eng::GameObject* o = scene->find(name, true);
      ASSERT_NE(o, nullptr) << name;
      if (auto* site = o->getComponent<BuilderSC>()) {
        site->Public_BuildCost_Dollar = price.first;
        site->Public_BuildCost_Ore = price.second;
      } else if (auto* tile = o->getComponent<PlitkaController>()) {
        tile->PlitkaOpenCost_Bitcoin = price.first;
        tile->PlitkaOpenCost_Efir = price.second;
      }
    }
    if (beforeStart) beforeStart();
    loop = std::make_unique<eng::FrameLoop>(*scene);
    frames(1);
    if (inPlay) seconds(1.1);
    haptics.take();
  }

  void frames(int n) { loop->runFixedFrames(uint64_t(n)); }
  void seconds(double s) { loop->runForSeconds(s); }
  double now() const { return scene->clock().seconds(); }

  GameController& gc() { return *findGameController(*scene); }
  BuilderSC& site(const char* name) { return *scene->find(name, true)->getComponent<BuilderSC>(); }
  PlitkaController& tile(const char* name) { return *scene->find(name, true)->getComponent<PlitkaController>(); }
  eng::GameObject& worker() { return *scene->find("Player"); }

  // Puts the worker somewhere; the physics reports the zones it enters and leaves.
  void placeWorker(eng::Vec3 at) {
    worker().setPosition(at);
    frames(2);
  }
  // A site's pay zone lies 5 in front of its root (the building's place).
  void standOn(const char* name) { placeWorker(scene->find(name, true)->position() + eng::Vec3(0, 1, -5)); }
  void standOnTile(const char* name) {
    placeWorker(scene->find(name, true)->child(3)->position() + eng::Vec3(0, 1, 0));
  }
  void leave() { placeWorker(eng::Vec3(0, 1, -30)); }

  std::vector<VisualBuidlPhfysic*> tokens() {
    std::vector<VisualBuidlPhfysic*> out;
    scene->forEachObject([&](eng::GameObject& o) {
      if (!o.activeInHierarchy() || o.pendingDestroy()) return;
      if (auto* t = o.getComponent<VisualBuidlPhfysic>()) out.push_back(t);
    });
    return out;
  }
  // Runs until every token has landed (at most `limit` seconds).
  void landAll(double limit = 12) {
    const double end = now() + limit;
    while (!tokens().empty() && now() < end) frames(1);
  }
  int32_t storedInt(const std::string& key, int32_t fallback = -999) const { return store.getInt(key, fallback); }
  int pulses(eng::HapticKind kind) {
    int n = 0;
    for (auto& p : haptics.pulses()) n += p.kind == kind;
    return n;
  }
};

}  // namespace game::test
