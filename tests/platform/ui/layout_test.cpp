#include <gtest/gtest.h>

#include "platform/scene/frame_loop.h"
#include "platform/ui/ui_elements.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

void expectBox(const Box2& got, const Box2& want, float tol = 1e-3f) {
  EXPECT_NEAR(got.min.x, want.min.x, tol);
  EXPECT_NEAR(got.min.y, want.min.y, tol);
  EXPECT_NEAR(got.max.x, want.max.x, tol);
  EXPECT_NEAR(got.max.y, want.max.y, tol);
}

void expectVec(Vec2 got, Vec2 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

// A HUD: corner counters, a centred panel, a margin frame and a child inside a corner.
struct Hud {
  Scene scene{registry()};
  GameObject* canvas = makeCanvas(scene);
  GameObject* bottomLeft = image(scene, canvas, "BottomLeft", {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}});
  GameObject* topRight = image(scene, canvas, "TopRight", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}});
  GameObject* centre = image(scene, canvas, "Centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 300}});
  GameObject* frame = image(scene, canvas, "Frame", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
  GameObject* cornerChild = image(scene, topRight, "CornerChild", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}});
  UiSystem& ui = scene.system<UiSystem>();
};

}  // namespace

TEST(UiLayout, AnchoredRectsFollowTheWindowShape) {
  struct Case {
    Vec2 window;
    float scale;
    Vec2 canvas;  // reference pixels
  };
  const std::vector<Case> cases = {
      {{1080, 1920}, 1.0f, {1080, 1920}},
      {{540, 960}, 0.5f, {1080, 1920}},          // same shape, smaller: everything scales
      {{1440, 3200}, 4.0f / 3, {1080, 2400}},    // a taller phone: the canvas grows upward
      {{1920, 1080}, 0.5625f, {3413.333f, 1920}},  // a landscape window: it grows sideways
      {{1080, 1920}, 1.0f, {1080, 1920}},        // and back: layout is exactly restored
  };
  Hud hud;
  Canvas* canvas = hud.canvas->getComponent<Canvas>();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window.x << "x" << c.window.y);
    hud.ui.setWindowSize(c.window);
    EXPECT_NEAR(canvas->scale(), c.scale, 1e-5f);
    expectVec(canvas->size(), c.canvas, 1e-2f);
    const float W = c.canvas.x, H = c.canvas.y;
    expectBox(*screenRectOf(*hud.bottomLeft), {{20, 30}, {120, 80}}, 1e-2f);
    expectBox(*screenRectOf(*hud.topRight), {{W - 210, H - 110}, {W - 10, H - 10}}, 1e-2f);
    expectBox(*screenRectOf(*hud.centre), {{W / 2 - 150, H / 2 - 50}, {W / 2 + 150, H / 2 + 250}}, 1e-2f);
    expectBox(*screenRectOf(*hud.frame), {{20, 20}, {W - 20, H - 20}}, 1e-2f);
    expectBox(*screenRectOf(*hud.cornerChild), {{W - 210, H - 110}, {W - 160, H - 60}}, 1e-2f);
    EXPECT_NEAR(hud.frame->getComponent<UiRect>()->width(), W - 40, 1e-2f);
    // The window's top-left pixel is the canvas's top-left corner.
    expectVec(canvas->windowToCanvas({0, 0}), {0, H}, 1e-2f);
    expectVec(canvas->windowToCanvas(c.window), {W, 0}, 1e-2f);
  }
}

TEST(UiLayout, CanvasMadeAfterTheWindowIsKnownLaysOutTheSame) {
  Scene scene(registry());
  scene.system<UiSystem>().setWindowSize({1440, 3200});
  GameObject* canvas = makeCanvas(scene);
  GameObject* corner = image(scene, canvas, "TopRight", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}});
  expectBox(*screenRectOf(*corner), {{870, 2290}, {1070, 2390}}, 1e-2f);
}

TEST(UiLayout, AnchoredPositionAndLocalPositionAreOneValue) {
  Hud hud;
  UiRect* rect = hud.topRight->getComponent<UiRect>();
  // Anchor point of the top-right corner on a 1080x1920 canvas (pivot 1,1) is (1080, 1920).
  rect->setAnchoredPosition({-50, -60});
  expectVec(Vec2(hud.topRight->localPosition()), {1030, 1860});
  hud.topRight->setLocalPosition({1000, 1800, 5});
  expectVec(rect->anchoredPosition(), {-80, -120});
  EXPECT_EQ(hud.topRight->localPosition().z, 5.0f);  // layout leaves depth alone
  rect->setAnchoredPosition({-1, -2});
  EXPECT_EQ(hud.topRight->localPosition().z, 5.0f);

  // A world position set by game code (the joystick's way) is a screen pixel and sticks.
  hud.centre->setPosition({300, 400, 0});
  expectBox(*screenRectOf(*hud.centre), {{150, 250}, {450, 550}});
  FrameLoop loop(hud.scene);
  loop.runFixedFrames(10);
  expectVec(Vec2(hud.centre->position()), {300, 400});
  // A resize keeps the anchored value: the element stays where it is relative to its anchor.
  const Vec2 anchored = hud.centre->getComponent<UiRect>()->anchoredPosition();
  hud.ui.setWindowSize({1440, 3200});
  expectVec(hud.centre->getComponent<UiRect>()->anchoredPosition(), anchored);
  expectVec(Vec2(hud.centre->position()), {300, 400 + 240});
}

TEST(UiLayout, AnchorPivotAndParentChangesKeepAnchoredPositions) {
  Scene scene(registry());
  GameObject* canvas = makeCanvas(scene);
  GameObject* panel = image(scene, canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
  GameObject* badge = image(scene, panel, "Badge", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {20, 20}});
  GameObject* fill = image(scene, panel, "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
  GameObject* dot = image(scene, fill, "Dot", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {4, 4}});
  expectBox(*screenRectOf(*badge), {{720, 1040}, {740, 1060}});
  expectBox(*screenRectOf(*fill), {{350, 870}, {730, 1050}});
  expectBox(*screenRectOf(*dot), {{355, 875}, {359, 879}});

  // The panel grows: the badge keeps to its corner, the fill stretches, the dot follows.
  panel->getComponent<UiRect>()->setSize({600, 400});
  expectBox(*screenRectOf(*badge), {{820, 1140}, {840, 1160}});
  expectBox(*screenRectOf(*fill), {{250, 770}, {830, 1150}});
  expectBox(*screenRectOf(*dot), {{255, 775}, {259, 779}});
  expectVec(badge->getComponent<UiRect>()->anchoredPosition(), {-10, -10});

  // New anchors keep the anchored position: the badge jumps to the new corner.
  badge->getComponent<UiRect>()->setAnchors({0, 0}, {0, 0});
  expectVec(badge->getComponent<UiRect>()->anchoredPosition(), {-10, -10});
  expectBox(*screenRectOf(*badge), {{220, 740}, {240, 760}});
  // A new pivot keeps it too; the rect is placed around the new pivot.
  badge->getComponent<UiRect>()->setPivot({0, 0});
  expectBox(*screenRectOf(*badge), {{230, 750}, {250, 770}});

  // A scaled parent scales what is inside it, as the start-up layout of the menus does.
  panel->setLocalScale({1.5f, 1.5f, 1});
  expectBox(*screenRectOf(*fill), {{105, 675}, {975, 1245}});
  EXPECT_NEAR(fill->getComponent<UiRect>()->width(), 580, 1e-3f);  // its own units stay
}

TEST(UiLayout, FieldsInAnyOrderAndClonesGiveTheSameLayout) {
  const TypeInfo* rectType = typeNamed("UiRect");
  ASSERT_NE(rectType, nullptr);
  struct Values {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, size;
  };
  const Values parentValues{{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-100, 300}};
  const Values childValues{{1, 0}, {1, 0}, {1, 0}, {-15, 25}, {80, 40}};
  auto setAll = [&](UiRect& r, const Values& v, bool reversed) {
    std::vector<std::pair<std::string, Vec2>> fields = {{"anchorMin", v.anchorMin},
                                                        {"anchorMax", v.anchorMax},
                                                        {"pivot", v.pivot},
                                                        {"anchoredPosition", v.anchoredPosition},
                                                        {"size", v.size}};
    if (reversed) std::reverse(fields.begin(), fields.end());
    for (auto& [name, value] : fields) {
      std::string err;
      ASSERT_TRUE(rectType->field(name)->set(r, FieldValue(value), err)) << err;
    }
  };
  struct Order {
    const char* name;
    bool childFirst, reversed;
  };
  std::vector<Box2> parents, children;
  for (const Order& order : {Order{"registered order", false, false}, Order{"reversed", false, true},
                             Order{"children before parents", true, false}, Order{"both", true, true}}) {
    SCOPED_TRACE(order.name);
    Scene scene(registry());
    GameObject* canvas = makeCanvas(scene);
    scene.beginLoading();
    GameObject* parent = scene.createObject("Bar", canvas);
    GameObject* child = scene.createObject("Count", parent);
    UiRect* pr = parent->addComponent<UiRect>();
    UiRect* cr = child->addComponent<UiRect>();
    if (order.childFirst) setAll(*cr, childValues, order.reversed);
    setAll(*pr, parentValues, order.reversed);
    if (!order.childFirst) setAll(*cr, childValues, order.reversed);
    scene.finishLoading();
    parents.push_back(*screenRectOf(*parent));
    children.push_back(*screenRectOf(*child));

    // A clone of the laid-out bar lands exactly on it.
    GameObject* copy = scene.clone(*parent, canvas);
    expectBox(*screenRectOf(*copy), parents.back());
    expectBox(*screenRectOf(*copy->child(0)), children.back());
  }
  // Bar: full width less 100, 300 high, hanging 50 below the top; the count in its bottom-right.
  expectBox(parents[0], {{50, 1570}, {1030, 1870}});
  expectBox(children[0], {{935, 1595}, {1015, 1635}});
  for (size_t i = 1; i < parents.size(); ++i) {
    expectBox(parents[i], parents[0]);
    expectBox(children[i], children[0]);
  }
}

TEST(UiLayout, ScreenPointToLocalOnAMovedElement) {
  Scene scene(registry());
  GameObject* canvas = makeCanvas(scene);
  GameObject* holder = image(scene, canvas, "Holder", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {10, 10}});
  GameObject* pad = image(scene, holder, "Pad", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 300}});
  UiRect& rect = *pad->getComponent<UiRect>();

  struct Case {
    const char* name;
    Vec2 screen;
    Vec2 local;
  };
  auto check = [&](const std::vector<Case>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Vec2 local;
      ASSERT_TRUE(screenPointToLocal(rect, c.screen, local));
      expectVec(local, c.local);
    }
  };
  // The joystick moves its background to the touch; local (0, 0) is then the touch point.
  pad->setPosition({500, 700, 0});
  check({{"at the pivot", {500, 700}, {0, 0}},
         {"right by a quarter width", {575, 700}, {75, 0}},
         {"below and left", {350, 600}, {-150, -100}}});

  // Under a parent that is scaled and turned a quarter to the left.
  holder->setLocalScale({2, 2, 1});
  holder->setLocalRotation(quatFromEulerDegrees({0, 0, 90}));
  pad->setLocalPosition({10, 0, 0});  // 20 px along the parent's x, which now points up
  const Vec2 pivot = Vec2(pad->position());
  expectVec(pivot, {100, 220});
  check({{"pivot", pivot, {0, 0}}, {"screen right is local down", pivot + Vec2(40, 0), {0, -20}},
         {"screen up is local right", pivot + Vec2(0, 10), {5, 0}}});

  // Squashed flat it cannot be placed.
  holder->setLocalScale({0, 1, 1});
  Vec2 local(7, 7);
  EXPECT_FALSE(screenPointToLocal(rect, {100, 100}, local));
  EXPECT_EQ(local, Vec2(7, 7));
}
