// The main scene's score pop-ups as the player sees them: each rises, shrinks away and
// is hidden, replays from its start on the next credit, and its icon sits beside its
// number, the panel facing the camera itself.
#include <gtest/gtest.h>

#include <cmath>

#include "main_scene.h"
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/text_label_3d.h"
#include "player/player_magnite.h"

namespace {

struct MainScene : scenario::MainScene {
  game::PlayerMagnite* magnet = component<game::PlayerMagnite>("Player/Magnet");
};

}  // namespace

TEST(ScorePopup, RisesShrinksAwayAndIsHiddenThenReplaysFromItsStart) {
  MainScene s;
  ASSERT_TRUE(s.magnet);
  eng::GameObject& popup = s.magnet->TextAnimator->object();
  s.magnet->MoneyPlus(5);
  ASSERT_TRUE(popup.activeSelf());
  const eng::Vec3 start = popup.localPosition();
  const float startScale = popup.localScale().x;

  s.run(0.5);
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_GT(popup.localPosition().y, start.y) << "it rises";

  s.run(1.5);
  EXPECT_FALSE(popup.activeSelf()) << "the pop-up must not hang over the worker for good";
  s.run(30);
  EXPECT_FALSE(popup.activeSelf());

  s.magnet->MoneyPlus(7);
  ASSERT_TRUE(popup.activeSelf());
  EXPECT_EQ(popup.localPosition(), start);
  EXPECT_EQ(popup.localScale().x, startScale);
  EXPECT_EQ(s.magnet->ScoreText_Text->text, "+ 7");

  // Every pop-up ends the same way, bitcoin and etcoin payouts included.
  s.magnet->BitcoinPlus(50);
  s.magnet->EfirPlus(3);
  s.magnet->OrePlus(2);
  s.run(2);
  for (const auto* animator : {&s.magnet->TextAnimator, &s.magnet->TextAnimatorB, &s.magnet->TextAnimatorO,
                               &s.magnet->TextAnimatorE})
    EXPECT_FALSE((*animator)->object().activeSelf()) << (*animator)->object().name();
}

TEST(ScorePopup, TheIconSitsBesideItsNumberOnScreen) {
  MainScene s;
  ASSERT_TRUE(s.magnet);
  ASSERT_TRUE(s.magnet->CameraTransform);
  const eng::GameObject& eye = *s.magnet->CameraTransform;
  ASSERT_TRUE(eye.getComponent<eng::Camera>()) << "the panels face the camera object itself, not its rig";

  // The worker steps aside, so that the camera's rig, following, lags behind it.
  eng::GameObject& worker = *s.session->scene().findWithTag("Player");
  worker.setPosition(worker.position() + eng::Vec3(6, 0, 4));
  s.magnet->MoneyPlus(7);
  s.run(0.4);  // the panels turn every frame; the pop-up is fully grown by now
  const eng::GameObject& text = s.magnet->ScoreText_Text->object();
  const eng::GameObject& icon = *text.child(0);
  // In the camera's own axes: beside means to the right on the same line, at the same depth.
  const eng::Vec3 offset = icon.position() - text.position();
  const float across = glm::dot(offset, eye.right());
  const float upDown = glm::dot(offset, eye.up());
  const float depth = glm::dot(offset, eye.forward());
  EXPECT_LT(std::abs(across), 4.0f) << "the icon sits near its number";
  EXPECT_GT(std::abs(across), 0.5f);
  EXPECT_LT(std::abs(upDown), 0.1f * std::abs(across));
  EXPECT_LT(std::abs(depth), 0.1f * std::abs(across));
}
