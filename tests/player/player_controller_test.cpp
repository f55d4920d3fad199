/*
 * Checks how a thumb drag turns into walking, turning and camera motion by running a small scene
 * step by step. Each test builds its own PlayerScene, and most run one step first so that the
 * controller has found its worker, camera and joystick. Presses and drags take effect in the next
 * step, which also makes the first move, so loops that count steps must allow for it. Expected
 * values mostly come from the fixture's constants rather than from literals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "player_scene.h"

using eng::Vec2;
using eng::Vec3;
using test::PlayerScene;

namespace {

constexpr float kW = PlayerScene::kBgWidth;
constexpr float kH = PlayerScene::kBgHeight;
constexpr float kSpeed = PlayerScene::kSpeed;
const Vec2 kTouch{600, 420};  // inside the background at rest, away from its centre

float angleBetween(Vec3 a, Vec3 b) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp. Neither vector may be zero. The result is in radians, from 0 to pi.
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

// Presses at kTouch and drags by `offset` from there; routed in one frame.
void steer(PlayerScene& s, Vec2 offset) {
  s.press(kTouch);
  s.dragTo(kTouch + offset);
  // Both pointer calls share this step, so the worker has already walked and turned once when
  // steer() returns.
  s.steps(1);
}

}  // namespace

TEST(Joystick, StartTakesTheWorkerCameraAndRestingPlace) {
  PlayerScene s;
  s.build();
  s.steps(1);
  auto& pc = *s.pc;
  EXPECT_EQ(pc.Player.get(), s.player);
  EXPECT_EQ(pc.ActiveTransform.get(), s.player);
  EXPECT_EQ(pc.CameraTransform.get(), s.rig);
  EXPECT_EQ(pc.ch_controller.get(), s.player->getComponent<eng::CharacterMover>());
  EXPECT_EQ(pc.PlayerAnimator.get(), s.animator);
  EXPECT_EQ(&pc.Joystick->object(), &s.knob->object());
  // Start records where the background rests, and a lifted thumb sends it back there.
  EXPECT_EQ(pc.JoystickBG_StartPos, Vec3(PlayerScene::kBgRest, 0));
}

TEST(Joystick, DragSetsStickByTheWidthAndKnobByHalfTheSize) {
  const float d = std::sqrt(0.5f);
  // The stick is twice the local point divided by the width, cut to length 1; the knob is the
  // stick times half the size on each axis. A quarter width right gives 2 * (kW / 4) / kW = 0.5,
  // and the knob sits at 0.5 * kW / 2 = kW / 4. The corner gives (2, 2), which normalises to (d,
  // d).
  struct Case {
    const char* name;
    Vec2 offset;  // local point of the drag on the background
    Vec2 stick;
    Vec2 knob;
  } cases[] = {
      {"right edge, normalised", {kW, 0}, {1, 0}, {kW / 2, 0}},
      {"quarter tilt", {kW / 4, 0}, {0.5f, 0}, {kW / 4, 0}},
      {"up: y is divided by the width too", {0, kH / 4}, {0, kH / (2 * kW)}, {0, kH * kH / (4 * kW)}},
      {"corner, normalised", {kW, kW}, {d, d}, {d * kW / 2, d * kH / 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerScene s;
    s.build();
    s.steps(1);
    steer(s, c.offset);
    EXPECT_EQ(s.joystickAt(), kTouch);  // the background jumped under the thumb
    EXPECT_NEAR(s.pc->InputVector.x, c.stick.x, 1e-5f);
    EXPECT_NEAR(s.pc->InputVector.y, c.stick.y, 1e-5f);
    EXPECT_NEAR(s.knob->anchoredPosition().x, c.knob.x, 1e-3f);
    EXPECT_NEAR(s.knob->anchoredPosition().y, c.knob.y, 1e-3f);
    EXPECT_TRUE(s.pc->MoveBool);
    EXPECT_TRUE(s.animator->getBool("Run"));

    // Any tilt walks at full speed, and the height stays 1.5.
    for (int i = 0; i < 5; ++i) {
      // Sampled anew each step, so every single step has to cover kSpeed, even at half tilt; an
      // average over the five would hide a slow start.
      const Vec3 before = s.player->position();
      s.steps(1);
      EXPECT_NEAR(glm::length(s.player->position() - before), kSpeed, 1e-4f) << "step " << i;
      EXPECT_EQ(s.player->position().y, 1.5f);
    }

    s.release(kTouch + c.offset);
    s.steps(1);
    EXPECT_EQ(s.pc->InputVector, Vec2(0, 0));
    EXPECT_EQ(s.knob->anchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(s.joystickAt(), PlayerScene::kBgRest);
    EXPECT_FALSE(s.pc->MoveBool);
    EXPECT_FALSE(s.animator->getBool("Run"));
    const Vec3 stopped = s.player->position();
    s.steps(3);
    EXPECT_EQ(s.player->position(), stopped);
  }
}

// kSpeed serves twice: as the distance walked per step and as the largest turn per step in
// radians.
TEST(Joystick, TurnIsAtMostSpeedPerStepAndStaysLevel) {
  // Half a degree in radians, small enough to fall under the one-degree limit below which no turn
  // is made.
  const float half = eng::kDegToRad * 0.5f;
  struct Case {
    const char* name;
    Vec2 offset;
    Vec3 facing;  // where the worker ends up looking (it starts along +Z)
  } cases[] = {
      {"right", {kW, 0}, {1, 0, 0}},
      {"left", {-kW, 0}, {-1, 0, 0}},
      {"diagonal back", {kW, -kW}, glm::normalize(Vec3(1, 0, -1))},
      {"straight back", {0, -kW}, {0, 0, -1}},
      {"within a degree of ahead: the turn is skipped", {kW * std::sin(half), kW * std::cos(half)}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerScene s;
    s.build();
    s.steps(1);
    // Taken before steer(), because that call already makes the first turn; the loop therefore
    // skips its own step when i is 0.
    Vec3 facing = s.player->forward();
    steer(s, c.offset);
    for (int i = 0; i < 20; ++i) {
      if (i > 0) s.steps(1);
      const Vec3 now = s.player->forward();
      const float left = angleBetween(facing, c.facing);
      // A full kSpeed while more than that remains, then exactly the remainder, so the turn never
      // overshoots. Only angles are compared, since a half turn may go either way round.
      EXPECT_NEAR(angleBetween(facing, now), std::min(kSpeed, left), 1e-3f) << "step " << i;
      EXPECT_NEAR(now.y, 0, 1e-5f) << "step " << i;
      // Together with the check on now.y, this rules out a half turn made by tipping over
      // backwards instead of around the vertical.
      EXPECT_NEAR(s.player->up().y, 1, 1e-5f) << "step " << i;
      facing = now;
    }
    // Twenty steps have to be enough for the half turn, so kSpeed must be at least about pi / 20 =
    // 0.157.
    EXPECT_NEAR(angleBetween(facing, c.facing), 0, 1e-3f);
  }
}

TEST(Joystick, WhileBlockedTheBackgroundStillFollowsTheThumbButNothingWalks) {
  PlayerScene s;
  s.build();
  s.steps(1);
  s.pc->PlayerReset();
  ASSERT_TRUE(s.pc->UIBlock);
  const Vec3 start = s.player->position();
  steer(s, {kW, 0});
  EXPECT_EQ(s.joystickAt(), kTouch);
  // A second drag in another direction, to show that the block holds for later drags and not just
  // for the one that came with the press.
  s.dragTo(kTouch + Vec2(0, kW));
  s.steps(10);
  EXPECT_EQ(s.pc->InputVector, Vec2(0, 0));
  EXPECT_EQ(s.knob->anchoredPosition(), Vec2(0, 0));
  EXPECT_FALSE(s.pc->MoveBool);
  EXPECT_FALSE(s.animator->getBool("Run"));
  EXPECT_EQ(s.player->position(), start);
  s.release(kTouch);
  s.steps(1);
  EXPECT_EQ(s.joystickAt(), PlayerScene::kBgRest);
}

TEST(Joystick, OpeningAMenuWhileWalkingStopsAtOnceUntilItCloses) {
  PlayerScene s;
  s.play();
  steer(s, {kW, 0});
  s.steps(3);
  ASSERT_TRUE(s.pc->MoveBool);
  auto* menu = s.scene->createObject("HouseMenu");
  menu->setActive(false);

  s.gc->MenuOpen(menu->ref());
  // No step runs between MenuOpen and these checks: the stop has to happen inside the call, not in
  // the next update.
  EXPECT_TRUE(s.pc->UIBlock);
  EXPECT_FALSE(s.pc->MoveBool);
  EXPECT_EQ(s.pc->InputVector, Vec2(0, 0));
  EXPECT_EQ(s.knob->anchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(s.joystickAt(), PlayerScene::kBgRest);
  EXPECT_FALSE(s.animator->getBool("Run"));
  const Vec3 stopped = s.player->position();
  s.dragTo(kTouch + Vec2(0, kW));  // the thumb is still down: ignored
  s.steps(5);
  EXPECT_EQ(s.player->position(), stopped);

  s.gc->HouseMenuClose();
  EXPECT_FALSE(s.pc->UIBlock);
  // The thumb was never lifted, so a drag alone must get the worker walking again, without a new
  // press.
  s.dragTo(kTouch + Vec2(0, kW));
  s.steps(2);
  EXPECT_TRUE(s.pc->MoveBool);
  EXPECT_NE(s.player->position(), stopped);
}

TEST(Joystick, HeightIsPutBackAtTheNextWalkingStepOnly) {
  PlayerScene s;
  s.build();
  s.steps(1);
  s.player->setPosition({1, 2.25f, 2});
  s.steps(3);
  EXPECT_EQ(s.player->position(), Vec3(1, 2.25f, 2));  // standing still: left alone

  steer(s, {kW, 0});
  // An exact comparison, because the height is set to 1.5 in the step that walks, not eased toward
  // it.
  EXPECT_EQ(s.player->position().y, 1.5f);
  s.player->setPosition(s.player->position() + Vec3(0, -0.4f, 0));
  s.steps(1);
  EXPECT_EQ(s.player->position().y, 1.5f);
}

TEST(Camera, FollowsByItsShareAndArrivesWithinHalfAUnit) {
  // The moving rows assume a camera share of 0.1: 10 becomes 9, and 0.6 becomes 0.54. The limit of
  // 0.5 is inclusive, and an arrived camera does not move at all; otherwise 0.5 would shrink to
  // 0.45. A different share means new numbers here.
  struct Case {
    float distance;
    float after;  // one step later
    bool arrived;
  } cases[] = {
      {10, 9, false},
      {0.6f, 0.54f, false},
      {0.5f, 0.5f, true},
      {0.4f, 0.4f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    PlayerScene s;
    s.build();
    const Vec3 target = s.player->position();
    s.rig->setPosition(target + Vec3(0, 0, -c.distance));
    s.steps(1);
    EXPECT_NEAR(glm::distance(s.rig->position(), target), c.after, 1e-5f);
    EXPECT_NEAR(s.rig->position().x, target.x, 1e-6f);  // straight toward it
    EXPECT_EQ(s.pc->CameraNaMeste, c.arrived);
  }
}

TEST(Camera, ReachesAGuidedTargetThenStaysPut) {
  PlayerScene s;
  s.build();
  s.steps(1);
  auto* house = s.scene->createObject("House");
  house->setPosition({20, 0, 30});
  s.pc->ActiveTransform = house->ref();
  // Cleared along with the new target: a flag left from the worker would end the loop below before
  // the first step.
  s.pc->CameraNaMeste = false;
  int n = 0;
  // The cap turns a camera that never arrives into a failed assertion instead of a hang. From 36
  // units away, a share of 0.1 needs about 41 steps.
  while (!s.pc->CameraNaMeste && n < 200) {
    s.steps(1);
    ++n;
  }
  ASSERT_TRUE(s.pc->CameraNaMeste);
  const float d = glm::distance(s.rig->position(), house->position());
  EXPECT_LE(d, 0.5f);
  // The last move began beyond 0.5 and kept 1 - kCamSpeed of that distance, so with a share of 0.1
  // the camera parks between 0.45 and 0.5.
  EXPECT_GT(d, 0.5f * (1 - PlayerScene::kCamSpeed));  // it stopped at the first step within reach
  const Vec3 parked = s.rig->position();
  s.steps(10);
  EXPECT_EQ(s.rig->position(), parked);
}

TEST(Joystick, AfterTheScreenChangesSizeALiftedThumbSendsItToTheNewRestingPlace) {
  // The background is anchored to the canvas centre: a taller screen moves its rest up by
  // half the extra height.
  const Vec2 taller{1080, 2400};
  // The width is unchanged, so the scale stays 1 and the rest moves up by (2400 - 1920) / 2 = 240.
  const Vec2 newRest = PlayerScene::kBgRest + Vec2(0, (taller.y - 1920) / 2);
  struct Case {
    const char* name;
    bool resizeWhilePressed;
  } cases[] = {{"resized at rest", false}, {"resized under the thumb", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerScene s;
    s.build();
    s.steps(1);
    auto& canvas = *s.scene->findByPath("Canvas")->getComponent<eng::Canvas>();
    // Converts with the canvas size at the time of the call. The canvas point (600, 420) is window
    // y 1500 before the resize and 1980 after it, so the release must be converted again.
    auto window = [&](Vec2 canvasPoint) { return canvas.canvasToWindow(canvasPoint); };
    if (!c.resizeWhilePressed) {
      s.ui().setWindowSize(taller);
      s.steps(1);
      EXPECT_EQ(s.joystickAt(), newRest) << "the layout moves it";
    }
    // After a resize at rest the background has moved up, so the touch is placed relative to its
    // new position.
    const Vec2 touch = c.resizeWhilePressed ? kTouch : newRest + Vec2(60, 60);
    s.ui().pointerDown(0, window(touch));
    s.steps(1);
    if (c.resizeWhilePressed) {
      s.ui().setWindowSize(taller);
      s.steps(1);
    }
    s.ui().pointerUp(0, window(touch));
    s.steps(1);
    EXPECT_EQ(s.joystickAt(), newRest);
    // The stored resting place must follow the resize too, even when it came in the middle of a
    // press.
    EXPECT_EQ(s.pc->JoystickBG_StartPos, Vec3(newRest, 0));
  }
}
