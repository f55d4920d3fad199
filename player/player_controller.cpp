#include "player/player_controller.h"

#include <cmath>
#include <cstring>

#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_rect.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

namespace {

// Turns `facing` toward `target` by at most maxRadians. A stick pointing straight back
// leaves no plane to turn in; the general turn would then pitch the worker over its head,
// so that turn goes about the world's up axis.
Vec3 turnToward(Vec3 facing, Vec3 target, float maxRadians) {
  const bool opposite = glm::dot(facing, target) < 0 && glm::length2(glm::cross(facing, target)) < 1e-12f &&
                        glm::length2(target) > 1e-12f;
  if (opposite && maxRadians < eng::kPi) return glm::angleAxis(maxRadians, Vec3(0, 1, 0)) * facing;
  return eng::rotateTowards(facing, target, maxRadians, 0.0f);
}

}  // namespace

void PlayerController::start() {
  JoystickBG = object().getComponent<eng::UiImage>();
  if (auto* knob = object().child(0)) Joystick = knob->getComponent<eng::UiImage>();
  if (auto* player = scene().findWithTag("Player")) {
    Player = player->ref();
    ActiveTransform = Player;
    ch_controller = player->getComponent<eng::CharacterMover>();
    if (auto* model = player->child(0)) PlayerAnimator = model->getComponent<eng::Animator>();
  }
  if (auto* rig = scene().findWithTag("CameraTransform")) CameraTransform = rig->ref();
  JoystickBG_StartPos = object().position();
  rect_ = object().getComponent<eng::UiRect>();
  if (rect_) restAnchored_ = rect_->anchoredPosition();
  if (auto* canvas = eng::canvasOf(object())) screenSize_ = canvas->size();
}

void PlayerController::frame() { followScreenSize(); }

void PlayerController::followScreenSize() {
  if (!rect_) rect_ = object().getComponent<eng::UiRect>();
  eng::UiRect* rect = rect_.get();
  eng::Canvas* canvas = eng::canvasOf(object());
  if (!canvas || !rect || canvas->size() == screenSize_) return;
  screenSize_ = canvas->size();
  // The layout kept the background's anchored position (at rest or under the thumb), so
  // the resting place is where that anchored position lies now.
  const Vec2 displaced = rect->anchoredPosition() - restAnchored_;
  const Vec3 restLocal = object().localPosition() - Vec3(displaced, 0);
  eng::GameObject* parent = object().parent();
  JoystickBG_StartPos = parent ? parent->transformPoint(restLocal) : restLocal;
}

void PlayerController::onPointerDown(const eng::PointerEvent& e) {
  // The joystick floats to the thumb, even while blocked.
  object().setPosition(Vec3(e.position.x, e.position.y, 0));
}

void PlayerController::onDrag(const eng::PointerEvent& e) {
  if (UIBlock || !JoystickBG) return;
  auto* rect = object().getComponent<eng::UiRect>();
  if (!rect) return;
  Vec2 local;
  if (!eng::screenPointToLocal(*rect, e.position, local)) return;
  const float w = rect->width();
  const float h = rect->height();
  if (w == 0) return;
  InputVector = Vec2(2 * local.x / w, 2 * local.y / w);
  if (glm::length(InputVector) > 1) InputVector = glm::normalize(InputVector);
  if (Joystick)
    if (auto* knob = Joystick->object().getComponent<eng::UiRect>())
      knob->setAnchoredPosition(Vec2(InputVector.x * w / 2, InputVector.y * h / 2));
  MoveBool = true;
  if (PlayerAnimator) PlayerAnimator->setBool("Run", true);
}

void PlayerController::onPointerUp(const eng::PointerEvent&) { releaseStick(); }

void PlayerController::releaseStick() {
  followScreenSize();  // a resize in this very frame's input is not missed
  InputVector = Vec2(0, 0);
  if (Joystick)
    if (auto* knob = Joystick->object().getComponent<eng::UiRect>()) knob->setAnchoredPosition(Vec2(0, 0));
  object().setPosition(JoystickBG_StartPos);
  MoveBool = false;
  if (PlayerAnimator) PlayerAnimator->setBool("Run", false);
}

void PlayerController::PlayerReset() {
  UIBlock = true;
  releaseStick();
}

void PlayerController::physicsStep() {
  if (MoveBool) walk();
  followWithCamera();
}

void PlayerController::walk() {
  if (!Player) return;
  eng::GameObject& player = *Player;
  moveVector = Vec3(InputVector.x, 0, InputVector.y);
  // Within a degree of straight ahead the turn is skipped for the step, as the game always did.
  const float offAhead = eng::angleDegrees(Vec3(0, 0, 1), moveVector);
  if (!(offAhead > 0 && offAhead <= 1)) {
    const Vec3 facing = turnToward(player.forward(), moveVector, Speed);
    const eng::Quat turned = eng::lookRotation(facing, Vec3(0, 1, 0));
    // Held on course, the turn gives back the very rotation the worker has (most steps):
    // setting it again would only mark the worker and all it carries as moved.
    const eng::Quat now = player.rotation();
    if (std::memcmp(&turned, &now, sizeof now) != 0) player.setRotation(turned);
  }
  const Vec3 step = player.forward() * Speed;
  if (ch_controller)
    ch_controller->move(step);
  else
    player.setPosition(player.position() + step);
  Vec3 p = player.position();
  if (p.y != kPlayerHeight) player.setPosition(Vec3(p.x, kPlayerHeight, p.z));
}

void PlayerController::followWithCamera() {
  if (!CameraTransform || !ActiveTransform) return;
  eng::GameObject& rig = *CameraTransform;
  const Vec3 target = ActiveTransform->position();
  const Vec3 from = rig.position();
  const float d = glm::distance(from, target);
  if (d > kCameraArrival)
    rig.setPosition(eng::moveTowards(from, target, d * CamSpeed));
  else
    CameraNaMeste = true;
}

void PlayerController::describe(eng::TypeBuilder<PlayerController>& t) {
  t.field("Speed", &PlayerController::Speed)
      .field("CamSpeed", &PlayerController::CamSpeed)
      .field("CameraTransform", &PlayerController::CameraTransform)
      .field("PlayerAnimator", &PlayerController::PlayerAnimator)
      .field("ch_controller", &PlayerController::ch_controller)
      .field("JoystickBG", &PlayerController::JoystickBG)
      .field("Joystick", &PlayerController::Joystick)
      .field("InputVector", &PlayerController::InputVector)
      .field("moveVector", &PlayerController::moveVector)
      .field("HouseTransform", &PlayerController::HouseTransform)
      .field("BridgeTransform", &PlayerController::BridgeTransform)
      .field("Player", &PlayerController::Player)
      .field("ActiveTransform", &PlayerController::ActiveTransform)
      .field("JoystickBG_StartPos", &PlayerController::JoystickBG_StartPos)
      .field("MoveBool", &PlayerController::MoveBool)
      .field("UIBlock", &PlayerController::UIBlock)
      .field("CameraNaMeste", &PlayerController::CameraNaMeste);
  t.method("PlayerReset", &PlayerController::PlayerReset);
}

}  // namespace game
