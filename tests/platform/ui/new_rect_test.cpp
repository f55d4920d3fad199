#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace eng;

// A scene file that names no position for an element means anchored position (0, 0),
// whatever the anchors: a stretched panel fills its parent, a centred one sits centred.
TEST(NewRect, StartsAtAnchoredPositionZero) {
  Scene scene(uitest::registry());
  GameObject* canvas = scene.createObject("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* panel = scene.createObject("Panel", canvas);
  auto* full = panel->addComponent<UiRect>();
  full->setAnchors({0, 0}, {1, 1});
  full->setSize({0, 0});
  EXPECT_EQ(full->anchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(Vec2(panel->position()), Vec2(540, 960));
  const Box2 r = screenRectOf(*full);
  EXPECT_EQ(r.min, Vec2(0, 0));
  EXPECT_EQ(r.max, Vec2(1080, 1920));

  GameObject* label = scene.createObject("Label", panel);
  label->setLocalPosition({300, 300, 0});  // stale placement from before it had a rect
  auto* centred = label->addComponent<UiRect>();
  EXPECT_EQ(centred->anchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(Vec2(label->position()), Vec2(540, 960));
}
