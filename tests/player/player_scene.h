#pragma once
// A worker in a small world (fixtures/player_world.json): the controller on its
// tagged hub, the joystick on a canvas, the worker with its mover, its model (child 0:
// animator, hit-box, tool models) and its magnet (child 1), the four score pop-ups over
// it and the camera rig. Trees, stones and loose pieces are added on demand.
#include <array>
#include <string>

#include "core/game_controller.h"
#include "core/save_keys.h"
#include "platform/anim/animator.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label_3d.h"
#include "platform/ui/ui_rect.h"
#include "player/player_controller.h"
#include "player/player_magnite.h"
#include "player/player_trigger.h"
#include "tests/support/game_world.h"
#include "world/reword_spawn_sc.h"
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

struct PlayerScene : testsupport::GameWorld {
  static constexpr float kSpeed = 0.25f;    // units per physics step, radians per step
  static constexpr float kCamSpeed = 0.1f;  // share of the remaining distance per step
  static constexpr float kBgWidth = 300;    // joystick background, reference pixels
  static constexpr float kBgHeight = 200;
  static constexpr eng::Vec2 kBgRest{540, 360};  // its world position at rest
  static constexpr eng::Vec3 kHitBoxCentre{0.5f, 0.25f, 1};
  static constexpr int kToolModels = 8;
  // Pop-ups in the order the magnet names them: money, bitcoin, diamonds, etcoin.
  enum PopupIndex { Money, Bitcoin, Ore, Efir };

  game::PlayerController* pc = nullptr;
  game::PlayerTrigger* pt = nullptr;
  game::PlayerMagnite* pm = nullptr;
  eng::GameObject* model = nullptr;
  eng::GameObject* magnet = nullptr;
  eng::GameObject* rig = nullptr;
  eng::GameObject* joystickBg = nullptr;
  eng::UiRect* knob = nullptr;
  eng::Animator* animator = nullptr;
  eng::BoxCollider* hitBox = nullptr;
  std::array<Popup, 4> popups{};
  eng::GameObject* rewardTemplate = nullptr;

  // Loads the world as the game loads its scene, over the store's current content.
  void build() {
    open(testsupport::fixturePath("player", "player_world.json"));
    joystickBg = &at("Canvas/JoystickBG");
    pc = &component<game::PlayerController>("Canvas/JoystickBG");
    knob = &component<eng::UiRect>("Canvas/JoystickBG/Knob");
    model = &at("Player/Model");
    animator = &component<eng::Animator>("Player/Model");
    hitBox = &component<eng::BoxCollider>("Player/Model");
    pt = &component<game::PlayerTrigger>("Player/Model");
    magnet = &at("Player/Magnet");
    pm = &component<game::PlayerMagnite>("Player/Magnet");
    const char* suffix[4] = {"", "B", "O", "E"};
    for (int i = 0; i < 4; ++i) {
      Popup& p = popups[size_t(i)];
      const std::string panel = std::string("Player/ScorePanel") + suffix[i];
      p.panel = &at(panel);
      p.popup = &at(panel + "/Popup");
      p.label = &component<eng::TextLabel3D>(panel + "/Popup/Label");
      p.icon = &at(panel + "/Popup/Label/Icon");
    }
    rig = &at("CameraRig");
    rewardTemplate = &at("MoneyBox");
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
