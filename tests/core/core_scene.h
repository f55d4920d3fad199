#pragma once
// A small world with what the controller expects (fixtures/core_world.json): the loading
// screen, four wallet panels, the settings panel with its switches, the joystick on a
// canvas and a worker.
#include "core/game_controller.h"
#include "platform/anim/animator.h"
#include "platform/ui/ui_image.h"
#include "player/player_controller.h"
#include "tests/support/game_world.h"

namespace test {

struct CoreScene : testsupport::GameWorld {
  game::PlayerController* pc = nullptr;
  eng::GameObject* loadingScreen = nullptr;
  eng::UiImage* joystickBg = nullptr;
  eng::UiImage* knob = nullptr;

  // The joystick's colours as the fixture gives them.
  static constexpr eng::Color kBgColor{1, 1, 1, 0.35f};
  static constexpr eng::Color kKnobColor{0.9f, 0.95f, 1, 0.8f};

  // Loads the world as the game loads its scene, over the store's current content.
  void build() {
    open(testsupport::fixturePath("core", "core_world.json"));
    pc = &component<game::PlayerController>("Canvas/JoystickBG");
    loadingScreen = &at("Canvas/Loading");
    joystickBg = &component<eng::UiImage>("Canvas/JoystickBG");
    knob = &component<eng::UiImage>("Canvas/JoystickBG/Knob");
  }

  void frames(int n) { loop->runFixedFrames(uint64_t(n)); }
  void seconds(double s) { loop->runForSeconds(s); }
  // Window pixels equal reference pixels at the default canvas; y grows downward.
  eng::Vec2 windowPoint(eng::Vec2 canvasPoint) const { return {canvasPoint.x, 1920 - canvasPoint.y}; }
};

}  // namespace test
