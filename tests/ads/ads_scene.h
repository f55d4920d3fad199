/*
 * Builds a whole small game in the constructor: services first, then the scene and its loop, then
 * the objects, whose references are stored in the GameController fields that the game code reads.
 * By the time the constructor returns, loading is finished and 1.1 seconds have been run, so a
 * test can act at once. Tests then ready ads through `ads`, call the game through `gc` and `am`,
 * step time with frames() or seconds(), and read results from the fields or the captured log.
 */
#pragma once
// The hub with its advert service, an offer panel with both cards and five amount labels
// each, the message panel, the blocker, a worker's hit-box and the joystick, over a
// simulated ad network driven by hand.
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/services/simulated_ad_network.h"
#include "platform/store/memory_store.h"
#include "platform/scene/frame_loop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "player/player_controller.h"
#include "player/player_trigger.h"
#include "tests/support/game_registry.h"

namespace test {

struct AdsScene {
  static constexpr const char* kGoodKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

  // Declaration order matters: members are destroyed in reverse, so the loop goes before the scene
  // it refers to, and the scene before the services it was given by pointer.
  eng::MemoryStore store;
  eng::Log log;
  eng::LogCapture capture{log};
  eng::FakeOs os;
  std::unique_ptr<eng::SimulatedAdNetwork> ads;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::FrameLoop> loop;

  game::GameController* gc = nullptr;
  game::AdsManager* am = nullptr;
  game::PlayerTrigger* pt = nullptr;
  game::PlayerController* pc = nullptr;

  explicit AdsScene(bool android = false, std::string key = kGoodKey) : os(android) {
    eng::SimulatedAdSettings settings;
    // Manual mode leaves it to the test to say when an ad is ready. Off Android the network also
    // has to serve unstarted, since the game starts it on Android only.
    settings.manual = true;
    settings.servesWithoutStart = !android;
    ads = std::make_unique<eng::SimulatedAdNetwork>(&log, settings);
    // Written before the scene exists, so that whatever reads the consent while loading already
    // finds it.
    store.setInt(game::keys::ConsentAccept, 1);

    eng::Services services;
    services.store = &store;
    services.log = &log;
    services.os = &os;
    services.ads = ads.get();
    services.adApplicationKey = std::move(key);
    scene = std::make_unique<eng::Scene>(testsupport::gameRegistry(), services);
    loop = std::make_unique<eng::FrameLoop>(*scene);

    scene->beginLoading();
    auto* hub = scene->createObject("GameController");
    hub->setTag("GameController");
    gc = hub->addComponent<game::GameController>();
    am = hub->addComponent<game::AdsManager>();

    auto* canvas = scene->createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    auto element = [&](const char* name, eng::GameObject* parent) {
      auto* o = scene->createObject(name, parent);
      o->addComponent<eng::UiRect>();
      return o;
    };
    auto label = [&](const char* name, eng::GameObject* parent) {
      return element(name, parent)->addComponent<eng::UiText>();
    };
    // The first entry spells out std::pair so that the bare braces of the second can take its
    // type. The field is a pointer to member, which lets one loop fill both panels of the
    // controller.
    for (auto [panel, field] : {std::pair{"MoneyPanel", &game::GameController::MoneyPanel},
                                {"OrePanel", &game::GameController::OrePanel}}) {
      auto* p = element(panel, canvas);
      label("Text", p);
      gc->*field = p->ref();
    }
    auto* offer = element("AdsPredlPanel", canvas);
    offer->setActive(false);
    gc->AdsPredlPanel = offer->ref();
    auto card = [&](const char* name, std::vector<eng::Ref<eng::UiText>>& labels) {
      auto* c = element(name, offer);
      // The labels go in by index, 0 to 4, and the offer tests pick them by that index, so their
      // order counts although all share one name.
      for (int i = 0; i < 5; ++i) labels.push_back(label("Amount", c));
      return c->ref();
    };
    gc->MoneyPredl = card("MoneyPredl", gc->MoneyBoxDescriptionTextBox);
    gc->AlmazPredl = card("AlmazPredl", gc->AlmazBoxDescriptionTextBox);
    auto* message = element("MessagePanel", canvas);
    message->setActive(false);
    gc->MessagePanel = message->ref();
    gc->MessageText = label("Text", message);
    auto* blocker = element("UIBlocker", canvas);
    blocker->setActive(false);
    gc->UI_Blocker = blocker->ref();
    pc = element("JoystickBG", canvas)->addComponent<game::PlayerController>();
    gc->PC = pc;

    auto* worker = scene->createObject("Player");
    worker->setTag("Player");
    // The trigger sits on a child, while the Player tag is on the parent.
    pt = scene->createObject("Model", worker)->addComponent<game::PlayerTrigger>();
    gc->PT = pt;
    scene->finishLoading();
    seconds(1.1);  // past the loading screen: the service is initialised
  }

  // The count must not be negative: converted to uint64_t, -1 would become an enormous number of
  // frames.
  void frames(int n = 1) { loop->runFixedFrames(uint64_t(n)); }
  void seconds(double s) { loop->runForSeconds(s); }

  // An empty reference counts as not shown.
  bool shown(const eng::ObjectRef& o) const { return o && o->activeSelf(); }
  // Finds the routine by its name as text, so the compiler won't notice if it is renamed.
  bool timerRunning() const { return gc->routineRunning("RewordTimerIE"); }
  // Texts of the log lines that begin with `prefix`, prefix taken off.
  std::vector<std::string> lines(std::string_view prefix) const {
    // With the prefix "analytics ", a line "analytics reward_spawn" comes back as "reward_spawn";
    // lines without the prefix are skipped, and log order is kept.
    std::vector<std::string> out;
    for (const auto& e : capture.entries())
      if (e.message.starts_with(prefix)) out.push_back(e.message.substr(prefix.size()));
    return out;
  }
};

}  // namespace test
