#pragma once
// A worker in a small world, built as a loaded scene would be: the controller on its
// tagged hub, the joystick on a canvas, the worker with its mover, its model (child 0:
// animator, hit-box, tool models) and its magnet (child 1), the four score pop-ups over
// it and the camera rig. Trees, stones and loose pieces are added on demand.
#include <array>
#include <memory>
#include <string>

#include "core/game_controller.h"
#include "core/save_keys.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/haptics.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/store/memory_store.h"
#include "platform/scene/frame_loop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label_3d.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"
#include "player/player_controller.h"
#include "player/player_magnite.h"
#include "player/player_trigger.h"
#include "world/reword_spawn_sc.h"
#include "tests/support/game_registry.h"
#include "world/tree_sc.h"

namespace test {

using testsupport::gameRegistry;

enum class Node { Tree, Stone };

// One score pop-up: its panel, the pop-up object with its animator, the label and its icon.
struct Popup {
  eng::GameObject* panel = nullptr;
  eng::GameObject* popup = nullptr;
  eng::TextLabel3D* label = nullptr;
  eng::GameObject* icon = nullptr;
};

struct PlayerScene {
  static constexpr float kSpeed = 0.25f;    // units per physics step, radians per step
  static constexpr float kCamSpeed = 0.1f;  // share of the remaining distance per step
  static constexpr float kBgWidth = 300;    // joystick background, reference pixels
  static constexpr float kBgHeight = 200;
  static constexpr eng::Vec2 kBgRest{540, 360};  // its world position at rest
  static constexpr eng::Vec3 kHitBoxCentre{0.5f, 0.25f, 1};
  static constexpr int kToolModels = 8;
  // Pop-ups in the order the magnet names them: money, bitcoin, diamonds, etcoin.
  enum PopupIndex { Money, Bitcoin, Ore, Efir };

  eng::MemoryStore store;
  eng::Log log;
  eng::FakeOs os;
  eng::RecordingHaptics haptics;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::FrameLoop> loop;

  game::GameController* gc = nullptr;
  game::PlayerController* pc = nullptr;
  game::PlayerTrigger* pt = nullptr;
  game::PlayerMagnite* pm = nullptr;
  eng::GameObject* player = nullptr;
  eng::GameObject* model = nullptr;
  eng::GameObject* magnet = nullptr;
  eng::GameObject* rig = nullptr;
  eng::GameObject* joystickBg = nullptr;
  eng::UiRect* knob = nullptr;
  eng::Animator* animator = nullptr;
  eng::BoxCollider* hitBox = nullptr;
  std::array<Popup, 4> popups{};
  eng::GameObject* rewardTemplate = nullptr;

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

    auto* canvas = scene->createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    auto element = [&](const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
      auto* o = scene->createObject(name, parent);
      auto* r = o->addComponent<eng::UiRect>();
      r->setSize(size);
      r->setAnchoredPosition(pos);
      o->addComponent<eng::UiImage>();
      return o;
    };
    joystickBg = element("JoystickBG", canvas, kBgRest - eng::Vec2(540, 960), {kBgWidth, kBgHeight});
    pc = joystickBg->addComponent<game::PlayerController>();
    pc->Speed = kSpeed;
    pc->CamSpeed = kCamSpeed;
    auto* knobObject = element("Knob", joystickBg, {0, 0}, {120, 120});
    knobObject->getComponent<eng::UiImage>()->raycastTarget = false;
    knob = knobObject->getComponent<eng::UiRect>();
    gc->PC = pc;

    player = scene->createObject("Player");
    player->setTag("Player");
    player->setPosition({0, 1.5f, 0});
    player->addComponent<eng::CharacterMover>();
    model = scene->createObject("Model", player);
    animator = model->addComponent<eng::Animator>();
    hitBox = model->addComponent<eng::BoxCollider>();
    hitBox->setTrigger(true);
    hitBox->setCenter(kHitBoxCentre);
    pt = model->addComponent<game::PlayerTrigger>();
    gc->PT = pt;
    for (int i = 0; i < kToolModels; ++i) {
      auto* tool = scene->createObject("Tool" + std::to_string(i), model);
      tool->setActive(i == 0);  // the scene shows the small axe
      gc->AxeBox.push_back(tool->ref());
    }

    magnet = scene->createObject("Magnet", player);
    auto* reach = magnet->addComponent<eng::CapsuleCollider>();
    reach->setTrigger(true);
    reach->setRadius(game::PlayerMagnite::kBaseRadius);
    pm = magnet->addComponent<game::PlayerMagnite>();
    gc->PM = pm;
    const char* suffix[4] = {"", "B", "O", "E"};
    for (int i = 0; i < 4; ++i) {
      Popup& p = popups[size_t(i)];
      p.panel = scene->createObject(std::string("ScorePanel") + suffix[i], player);
      p.panel->setLocalPosition({0, 4, 0});
      p.popup = scene->createObject("Popup", p.panel);
      p.popup->setActive(false);
      auto* labelObject = scene->createObject("Label", p.popup);
      labelObject->setLocalPosition({0.5f, 1, 0.25f});
      p.label = labelObject->addComponent<eng::TextLabel3D>();
      p.icon = scene->createObject("Icon", labelObject);
      p.icon->setLocalPosition({1, 0, -0.1f});
    }
    pm->TextAnimator = popups[Money].popup->addComponent<eng::Animator>();
    pm->TextAnimatorB = popups[Bitcoin].popup->addComponent<eng::Animator>();
    pm->TextAnimatorO = popups[Ore].popup->addComponent<eng::Animator>();
    pm->TextAnimatorE = popups[Efir].popup->addComponent<eng::Animator>();
    pm->ScorePanel = popups[Money].panel->ref();
    pm->ScorePanelB = popups[Bitcoin].panel->ref();
    pm->ScorePanelO = popups[Ore].panel->ref();
    pm->ScorePanelE = popups[Efir].panel->ref();
    pm->ScoreText_Text = popups[Money].label;
    pm->ScoreText_TextB = popups[Bitcoin].label;
    pm->ScoreText_TextO = popups[Ore].label;
    pm->ScoreText_TextE = popups[Efir].label;

    rig = scene->createObject("CameraRig");
    rig->setTag("CameraTransform");
    rig->setPosition({0, 1.5f, 0});
    pm->CameraTransform = rig->ref();

    rewardTemplate = scene->createObject("MoneyBox");
    rewardTemplate->setTag("AdsTrigger");
    rewardTemplate->setActive(false);
    rewardTemplate->addComponent<eng::RigidBody>();
    rewardTemplate->addComponent<eng::BoxCollider>()->setEnabled(false);
    scene->finishLoading();
  }

  // Consent given before: the one-second loading ends in play with the axe's state applied.
  void play() {
    store.setInt(game::keys::ConsentAccept, 1);
    build();
    runLoading();
  }
  void runLoading() {
    while (!gc->Loading && scene->clock().seconds() < 2) steps(1);
  }

  // One physics step a frame.
  void steps(int n) { loop->runFixedFrames(uint64_t(n), 50); }
  double now() const { return scene->clock().seconds(); }
  eng::UiSystem& ui() { return scene->system<eng::UiSystem>(); }

  // Touches in canvas points (bottom left, y up); window pixels equal reference pixels
  // at the default canvas, with y down. Routed at the next frame.
  static eng::Vec2 windowPoint(eng::Vec2 canvasPoint) { return {canvasPoint.x, 1920 - canvasPoint.y}; }
  void press(eng::Vec2 at) { ui().pointerDown(0, windowPoint(at)); }
  void dragTo(eng::Vec2 at) { ui().pointerMove(0, windowPoint(at)); }
  void release(eng::Vec2 at) { ui().pointerUp(0, windowPoint(at)); }
  eng::Vec2 joystickAt() const { return eng::Vec2(joystickBg->position()); }

  // A tree or stone laid out as every node is, with the tool state it expects: children 0
  // and 1 the meshes, 2..26 foliage with a drop piece each (every fifth worth 7), 27 the
  // contact volume, 28 the reward spawner, 29 on trees only.
  eng::GameObject* addNode(Node kind, eng::Vec3 at, float toughness = 25) {
    const bool stone = kind == Node::Stone;
    scene->beginLoading();
    auto* root = scene->createObject(stone ? "Stone" : "Tree");
    root->setPosition(at);
    auto* node = root->addComponent<game::TreeSC>();
    node->Ore = stone;
    node->Public_TreeLvl = toughness;
    root->addComponent<eng::Animator>();
    auto* trunk = root->addComponent<eng::CapsuleCollider>();
    trunk->setRadius(0.4f);
    trunk->setHeight(3);
    scene->createObject("Mesh1", root);
    scene->createObject("Mesh2", root)->setActive(false);
    for (int k = 0; k < game::TreeSC::kPieces; ++k) {
      auto* foliage = scene->createObject("Foliage" + std::to_string(k), root);
      foliage->setLocalPosition({0, 2 + 0.08f * float(k), 0});
      foliage->setActive(false);
      auto* drop = scene->createObject("Drop", foliage);
      const bool big = k % 5 == 4;
      drop->setTag(stone ? (big ? "Ore_2" : "Ore") : (big ? "Dollar_2" : "Dollar"));
      drop->addComponent<eng::RigidBody>()->setKinematic(true);
      auto* box = drop->addComponent<eng::BoxCollider>();
      box->setSize(eng::Vec3(0.3f));
      box->setEnabled(false);
    }
    auto* volume = scene->createObject("Contact", root);
    volume->setTag(stone ? "Stone" : "Tree");
    volume->setLocalPosition({0, 1, 0});
    auto* box = volume->addComponent<eng::BoxCollider>();
    box->setTrigger(true);
    box->setSize({1, 2, 1});
    auto* spawner = scene->createObject("RewardSpawner", root);
    spawner->setActive(false);
    auto* throwing = spawner->addComponent<game::RewordSpawnSC>();
    throwing->RewordObjectBox = {eng::ObjectRef(), eng::ObjectRef(), rewardTemplate->ref()};
    if (!stone) scene->createObject("Stump", root);
    scene->finishLoading();
    return root;
  }

  // A loose piece lying still (no gravity) with its body and box collider.
  eng::GameObject* addPiece(const std::string& tag, eng::Vec3 at, bool colliderOn = true) {
    auto* piece = scene->createObject("Piece");
    piece->setTag(tag);
    piece->setPosition(at);
    piece->addComponent<eng::RigidBody>()->setUseGravity(false);
    auto* box = piece->addComponent<eng::BoxCollider>();
    box->setSize(eng::Vec3(0.5f));
    box->setEnabled(colliderOn);
    return piece;
  }
};

}  // namespace test
