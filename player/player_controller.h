#pragma once
#include "platform/anim/animator.h"
#include "platform/physics/character_mover.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_image.h"

namespace game {

// The floating joystick on its background image, the worker's walk, and the camera
// rig's follow. Sits on the joystick background; the knob is the background's child 0.
class PlayerController : public eng::Behaviour {
 public:
  float Speed = 0.25f;    // distance per physics step, and the largest turn per step in radians
  float CamSpeed = 0.1f;  // share of the remaining distance the camera rig covers per step
  eng::ObjectRef CameraTransform;
  eng::Ref<eng::Animator> PlayerAnimator;
  eng::Ref<eng::CharacterMover> ch_controller;
  eng::Ref<eng::UiImage> JoystickBG;
  eng::Ref<eng::UiImage> Joystick;
  eng::Vec2 InputVector{0, 0};
  eng::Vec3 moveVector{0, 0, 0};
  eng::ObjectRef HouseTransform;
  eng::ObjectRef BridgeTransform;
  eng::ObjectRef Player;
  eng::ObjectRef ActiveTransform;
  eng::Vec3 JoystickBG_StartPos{0, 0, 0};
  bool MoveBool = false;
  bool UIBlock = false;
  bool CameraNaMeste = false;

  static constexpr float kCameraArrival = 0.5f;
  static constexpr float kPlayerHeight = 1.5f;

  // Stops the worker and blocks the joystick until the controller lifts the block.
  void PlayerReset();

  void start() override;
  void frame() override;
  void physicsStep() override;
  void onPointerDown(const eng::PointerEvent& e) override;
  void onDrag(const eng::PointerEvent& e) override;
  void onPointerUp(const eng::PointerEvent& e) override;

  static void describe(eng::TypeBuilder<PlayerController>& t);

 private:
  void releaseStick();
  // The resting place is an anchored position on the canvas: when the screen's size
  // changes, the world position it stands for moves with the layout.
  void followScreenSize();
  void walk();
  void followWithCamera();

  eng::Vec2 restAnchored_{0, 0};  // the background's anchored position at rest
  eng::Vec2 screenSize_{0, 0};    // the canvas size the resting place was worked out for
  eng::Ref<eng::UiRect> rect_;
};

}  // namespace game
