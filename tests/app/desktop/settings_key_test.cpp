/*
 * Checks that Escape opens and closes the settings in the main scene, and that it does nothing
 * while another screen covers their button. pressSettingsKey returns the name of what it pressed,
 * or an empty text when it pressed nothing, and the tests compare that with the panel and the
 * joystick block.
 */
#include "app/desktop/settings_key.h"

#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "player/player_controller.h"
#include "tests/scenarios/main_scene.h"

namespace {

// Escape goes through the UI as a tap would, so the frame after it shows what it did.
struct MainScene : scenario::MainScene {
  using scenario::MainScene::MainScene;
  // Looked up once the base scene has been built; the tests assert it before use, since it is null
  // if nothing is found.
  game::GameController* gc = component<game::GameController>("GameController");

  std::string_view escape() {
    const std::string_view pressed = app::pressSettingsKey(scene());
    frames(1);
    return pressed;
  }
  bool settingsOpen() const { return gc->SettingsMenu->activeSelf(); }
  bool joystickBlocked() const { return gc->PC->UIBlock; }
};

}  // namespace

TEST(SettingsKey, InPlayTheFirstEscapeOpensTheSettingsAndTheSecondClosesThem) {
  MainScene s(true);
  ASSERT_TRUE(s.gc && s.gc->Loading);
  EXPECT_EQ(s.escape(), "SettingsOpen");
  EXPECT_TRUE(s.settingsOpen());
  EXPECT_TRUE(s.joystickBlocked());
  EXPECT_EQ(s.escape(), "SettingsClose");
  EXPECT_FALSE(s.settingsOpen());
  EXPECT_FALSE(s.joystickBlocked());
  EXPECT_EQ(s.escape(), "SettingsOpen") << "and again";
}

TEST(SettingsKey, DoesNothingWhileAScreenCoversTheSettingsButton) {
  {
    SCOPED_TRACE("the consent screen of a first launch");
    // false starts the scene as a first launch, with the consent screen up; true goes straight
    // into play.
    MainScene s(false);
    ASSERT_TRUE(s.gc);
    EXPECT_EQ(s.escape(), "");
    EXPECT_FALSE(s.settingsOpen());
  }
  {
    SCOPED_TRACE("the house menu");
    MainScene s(true);
    ASSERT_TRUE(s.gc);
    eng::GameObject* menu = s.scene().findByPath("Canvas/HouseMenu");
    ASSERT_TRUE(menu);
    s.gc->MenuOpen(menu->ref());
    s.frames(1);
    EXPECT_EQ(s.escape(), "");
    EXPECT_FALSE(s.settingsOpen());
    EXPECT_TRUE(menu->activeSelf());
    // Shows that the refused Escape did not lift the block the house menu had set.
    EXPECT_TRUE(s.joystickBlocked()) << "the joystick behind the open menu stays blocked";
  }
  {
    SCOPED_TRACE("the consent screen reopened in play from the settings panel");
    MainScene s(true);
    ASSERT_TRUE(s.gc);
    ASSERT_EQ(s.escape(), "SettingsOpen");
    // Leaves the consent screen up and the settings panel closed, so an Escape that still worked
    // would open the panel beneath it.
    s.gc->AgreementOff();
    s.frames(1);
    EXPECT_EQ(s.escape(), "");
    EXPECT_FALSE(s.settingsOpen()) << "no panel opens hidden beneath the consent screen";
  }
}
