#pragma once
// A small scene with what the controller expects: the loading screen, four wallet
// panels, the settings panel with its switches, the joystick on a canvas and a worker.
#include <memory>

#include "core/game_controller.h"
#include "platform/anim/anim_types.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/haptics.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/store/memory_store.h"
#include "platform/scene/frame_loop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"
#include "player/player_controller.h"
#include "tests/support/game_registry.h"

namespace test {

using testsupport::gameRegistry;

struct CoreScene {
  eng::MemoryStore store;
  eng::Log log;
  eng::FakeOs os;
  eng::RecordingHaptics haptics;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::FrameLoop> loop;

  game::GameController* gc = nullptr;
  game::PlayerController* pc = nullptr;
  eng::GameObject* player = nullptr;
  eng::GameObject* loadingScreen = nullptr;
  eng::UiImage* joystickBg = nullptr;
  eng::UiImage* knob = nullptr;

  static constexpr eng::Color kBgColor{1, 1, 1, 0.35f};
  static constexpr eng::Color kKnobColor{0.9f, 0.95f, 1, 0.8f};

  // Builds the scene as a loaded file would, over the store's current content.
  void build() {
    eng::Services services;
    services.store = &store;
    services.log = &log;
    services.os = &os;
    services.haptics = &haptics;
    scene = std::make_unique<eng::Scene>(gameRegistry(), services);
    eng::Scene* s = scene.get();
    haptics.setClock([s] { return s->clock().seconds(); });
    loop = std::make_unique<eng::FrameLoop>(*scene);

    scene->beginLoading();
    auto* hub = scene->createObject("GameController");
    hub->setTag("GameController");
    gc = hub->addComponent<game::GameController>();

    auto* canvasObject = scene->createObject("Canvas");
    canvasObject->addComponent<eng::Canvas>();
    auto element = [&](const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
      auto* o = scene->createObject(name, parent);
      auto* r = o->addComponent<eng::UiRect>();
      r->setSize(size);
      r->setAnchoredPosition(pos);
      return o;
    };
    auto counter = [&](const char* name) {
      auto* panel = element(name, canvasObject, {0, 800}, {300, 80});
      auto* label = element("Text", panel, {0, 0}, {300, 80});
      label->addComponent<eng::UiText>();
      return panel;
    };
    gc->MoneyPanel = counter("MoneyPanel")->ref();
    gc->BitcoinPanel = counter("BitcoinPanel")->ref();
    gc->OrePanel = counter("OrePanel")->ref();
    gc->EfirPanel = counter("EfirPanel")->ref();
    gc->MoneyAnimator = gc->MoneyPanel->addComponent<eng::Animator>();
    gc->BitCoinAnimator = gc->BitcoinPanel->addComponent<eng::Animator>();
    gc->OreAnimator = gc->OrePanel->addComponent<eng::Animator>();
    gc->EfirAnimator = gc->EfirPanel->addComponent<eng::Animator>();

    auto* bg = element("JoystickBG", canvasObject, {0, -600}, {300, 300});
    joystickBg = bg->addComponent<eng::UiImage>();
    joystickBg->color = kBgColor;
    pc = bg->addComponent<game::PlayerController>();
    pc->Speed = 0.25f;
    auto* knobObject = element("Knob", bg, {0, 0}, {120, 120});
    knob = knobObject->addComponent<eng::UiImage>();
    knob->color = kKnobColor;
    knob->raycastTarget = false;
    gc->JoyStick_BG = joystickBg;
    gc->JoyStick_L = knob;
    gc->PC = pc;

    auto* settings = element("SettingsMenu", canvasObject, {0, 0}, {900, 1200});
    settings->setActive(false);
    gc->SettingsMenu = settings->ref();
    gc->Sound_Off_Button = element("SoundOff", settings, {0, 200}, {200, 100})->ref();
    gc->Vibration_Off_Button = element("VibrationOff", settings, {0, 0}, {200, 100})->ref();
    gc->Joystick_Off_Button = element("JoystickOff", settings, {0, -200}, {200, 100})->ref();

    loadingScreen = element("Loading", canvasObject, {0, 0}, {1080, 1920});
    loadingScreen->setActive(false);
    gc->LoadingMenu = loadingScreen->addComponent<eng::Animator>();
    gc->PrivacyPolicyUrl = "https://example.org/policy";

    player = scene->createObject("Player");
    player->setTag("Player");
    player->setLocalPosition({0, 1.5f, 0});
    scene->createObject("Model", player)->addComponent<eng::Animator>();
    auto* rig = scene->createObject("CameraRig");
    rig->setTag("CameraTransform");
    scene->finishLoading();
  }

  void frames(int n) { loop->runFixedFrames(uint64_t(n)); }
  void seconds(double s) { loop->runForSeconds(s); }
  double now() const { return scene->clock().seconds(); }
  eng::UiSystem& ui() { return scene->system<eng::UiSystem>(); }
  // Window pixels equal reference pixels at the default canvas; y grows downward.
  eng::Vec2 windowPoint(eng::Vec2 canvasPoint) const { return {canvasPoint.x, 1920 - canvasPoint.y}; }
};

}  // namespace test
