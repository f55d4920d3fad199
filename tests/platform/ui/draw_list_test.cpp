/*
 * A small scene is turned into a draw list, and the test checks which elements appear, in what
 * order and where. Positions start in the canvas's reference units, with y going up, and end in
 * window pixels, with y going down. Parents come before children, and on one object the image
 * comes before its text. Scale, font size and the dimmed look of a disabled button are worked out
 * along the way.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_draw_list.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

TEST(UiDrawList, SceneOrderInWindowPixelsWithTagsResolved) {
  Scene scene(registry());
  UiSystem& ui = scene.system<UiSystem>();
  ui.setWindowSize({540, 960});
  GameObject* root = makeCanvas(scene);
  // Anchors and pivot are the top-left corner, so the offset (20, -40) is measured from there: in
  // a reference height of 1920 the top edge lies at 1880.
  GameObject* panel = image(scene, root, "Panel", {{0, 1}, {0, 1}, {0, 1}, {20, -40}, {400, 200}}, {0, 0, 1, 1});
  panel->getComponent<UiImage>()->icon = "bar";
  auto* text = panel->addComponent<UiText>();
  text->text = "Increase from\n1 to <color=#00ff00ff>2</color>";
  text->fontSize = 40;
  text->alignment = {HorizontalAlign::Left, VerticalAlign::Top};
  GameObject* buy = image(scene, panel, "Buy", {});
  buy->setLocalScale({1.5f, 1.5f, 1});
  buy->addComponent<UiButton>()->interactable = false;
  auto* buyText = buy->addComponent<UiText>();
  buyText->text = "Buy";
  GameObject* faded = image(scene, root, "Faded", {}, {1, 1, 1, 0});    // alpha 0: not drawn
  GameObject* hidden = image(scene, root, "Hidden", {}, {1, 1, 1, 1});  // inactive: not drawn
  hidden->setActive(false);
  // Has a text component but no text, so it must add no item.
  GameObject* empty = scene.createObject("EmptyLabel", root);
  addRect(empty, {});
  empty->addComponent<UiText>();
  GameObject* loose = scene.createObject("NoCanvas");
  addRect(loose, {});
  loose->addComponent<UiImage>();
  (void)faded;

  const auto items = buildUiDrawList(scene);
  // Image and text of the panel, then image and text of the button. Faded, Hidden, EmptyLabel and
  // NoCanvas add nothing.
  ASSERT_EQ(items.size(), 4u);

  // The panel: top-left corner at reference (20, 1880) -> window (10, 20), half size.
  EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Image);
  EXPECT_EQ(items[0].icon, "bar");
  EXPECT_EQ(items[0].iconShapes, uiIcons(registry())->find("bar"));  // the registered shapes, for the renderer
  ASSERT_NE(items[0].iconShapes, nullptr);
  EXPECT_EQ(items[0].window, (Box2{{10, 20}, {210, 120}}));
  EXPECT_FALSE(items[0].dimmed);

  EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items[1].window, items[0].window);
  EXPECT_EQ(items[1].fontSize, 20.0f);
  EXPECT_EQ(items[1].alignment, (TextAlignment{HorizontalAlign::Left, VerticalAlign::Top}));
  ASSERT_EQ(items[1].runs.size(), 2u);
  EXPECT_EQ(items[1].runs[1].text, "2");
  EXPECT_EQ(items[1].runs[1].color, (Color{0, 1, 0, 1}));

  // The button inside it, scaled 1.5: 150 reference pixels square, centred on the panel.
  EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Image);
  // The panel's centre in the window is (110, 70), and 150 reference pixels are 75 in the window,
  // so each side lies 37.5 from it.
  EXPECT_EQ(items[2].window, (Box2{{72.5f, 32.5f}, {147.5f, 107.5f}}));
  EXPECT_TRUE(items[2].dimmed);
  EXPECT_EQ(items[3].kind, UiDrawItem::Kind::Text);
  // The text sits on the same object as the disabled button and is dimmed with it, while the panel
  // above is not.
  EXPECT_TRUE(items[3].dimmed);
  // The button text keeps its default size of 36, halved by the window and enlarged by the
  // object's scale: 27.
  EXPECT_FLOAT_EQ(items[3].fontSize, 36 * 0.5f * 1.5f);
}
