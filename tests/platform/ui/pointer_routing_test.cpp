#include <gtest/gtest.h>

#include "platform/services/log.h"
#include "platform/scene/frame_loop.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_hit_area.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

// Reference pixels (1080x1920), with the window at half size so that every touch goes
// through the window-to-canvas conversion:
//   Pad     (50..350, 150..450)    an image with a touch log, the joystick's place
//   A       (340..740, 860..1060)  button -> Controller.Hit, with a label and an icon inside
//   B       (640..840, 860..1060)  button -> Controller.HitInt(7), later than A: on top
//   Off     (440..640, 350..450)   button, not interactable
//   Blocker full screen, hidden, last
class Routing : public testing::Test {
 protected:
  Scene scene{registry()};
  UiSystem& ui = scene.system<UiSystem>();
  FrameLoop loop{scene};
  GameObject* root = makeCanvas(scene);
  Canvas* canvas = root->getComponent<Canvas>();
  GameObject* controllerObject = scene.createObject("Controller");
  ClickTarget* controller = controllerObject->addComponent<ClickTarget>();

  GameObject* pad = withLog(image(scene, root, "Pad", at({200, 300}, {300, 300})));
  GameObject* a = withLog(image(scene, root, "A", at({540, 960}, {400, 200})));
  GameObject* label = scene.createObject("Label", a);
  GameObject* icon = withLog(image(scene, a, "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-140, 0}, {60, 60}}));
  GameObject* b = withLog(image(scene, root, "B", at({740, 960}, {200, 200})));
  GameObject* off = withLog(image(scene, root, "Off", at({540, 400}, {200, 100})));
  GameObject* blocker =
      withLog(image(scene, root, "Blocker", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 0, 0.5f}));

  void SetUp() override {
    ui.setWindowSize({540, 960});
    addRect(label, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 0}, {150, 100}});
    label->addComponent<UiText>()->text = "Buy";
    bind(a, controllerObject, "ClickTarget", "Hit");
    bind(b, controllerObject, "ClickTarget", "HitInt")->intArgument = 7;
    bind(off, controllerObject, "ClickTarget", "Hit")->interactable = false;
    blocker->setActive(false);
  }

  static GameObject* withLog(GameObject* o) {
    o->addComponent<TouchLog>();
    return o;
  }
  static TouchLog& log(GameObject* o) { return *o->getComponent<TouchLog>(); }
  Vec2 window(Vec2 reference) const { return canvas->canvasToWindow(reference); }
  void down(Vec2 p, int id = 0) { ui.pointerDown(id, window(p)); }
  void move(Vec2 p, int id = 0) { ui.pointerMove(id, window(p)); }
  void up(Vec2 p, int id = 0) { ui.pointerUp(id, window(p)); }
  void frame() { loop.runFixedFrames(1); }
  void tap(Vec2 p) {
    down(p);
    up(p);
    frame();
  }
  std::vector<std::string> takeCalls() { return std::exchange(controller->calls, {}); }
  using Calls = std::vector<std::string>;
};

}  // namespace

TEST_F(Routing, TopmostElementTakesTheTouch) {
  tap({700, 960});  // A and B overlap here; B is later
  EXPECT_EQ(takeCalls(), Calls{"HitInt 7"});
  EXPECT_EQ(log(b).kinds(), "du");
  EXPECT_EQ(log(a).kinds(), "");

  tap({400, 1000});  // A alone (above the icon)
  EXPECT_EQ(takeCalls(), Calls{"Hit"});
  EXPECT_EQ(log(a).kinds(), "du");

  tap({1000, 200});  // nothing there
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_EQ(ui.hitTest(window({1000, 200})), nullptr);
}

TEST_F(Routing, LabelsLetTouchesThroughAndIconsBelongToTheirButton) {
  tap({480, 920});  // on the label, which is no raycast target
  EXPECT_EQ(log(a).kinds(), "du");
  EXPECT_EQ(takeCalls(), Calls{"Hit"});

  log(a).entries.clear();
  tap({400, 960});  // on the icon: the icon gets the events, its button the click
  EXPECT_EQ(log(icon).kinds(), "du");
  EXPECT_EQ(log(a).kinds(), "");
  EXPECT_EQ(takeCalls(), Calls{"Hit"});

  // A label told to take touches covers the button like an image would, and still clicks it.
  label->getComponent<UiText>()->raycastTarget = true;
  EXPECT_EQ(ui.hitTest(window({480, 920})), label);
  tap({480, 920});
  EXPECT_EQ(takeCalls(), Calls{"Hit"});
}

TEST_F(Routing, ButtonThatIsNotInteractableTakesTheTouchButDoesNotClick) {
  tap({540, 400});
  EXPECT_EQ(log(off).kinds(), "du");  // it still swallows the touch
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_EQ(off->getComponent<UiButton>()->clickCount(), 0);

  off->getComponent<UiButton>()->interactable = true;
  tap({540, 400});
  EXPECT_EQ(takeCalls(), Calls{"Hit"});

  // A disabled button component does not click either.
  off->getComponent<UiButton>()->setEnabled(false);
  tap({540, 400});
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(Routing, ClickNeedsTheReleaseOverTheSameButton) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;
    Vec2 release;
    Calls calls;
  };
  const std::vector<Case> cases = {
      {"released where pressed", {}, {400, 1000}, {"Hit"}},
      {"dragged out and released outside", {{400, 1200}}, {400, 1200}, {}},
      {"dragged out and back", {{400, 1200}, {500, 900}}, {500, 900}, {"Hit"}},
      {"released over the icon inside it", {}, {400, 960}, {"Hit"}},
      {"released over B, which covers A there", {}, {700, 960}, {}},
      {"released on nothing", {}, {1000, 100}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    down({400, 1000});
    for (Vec2 m : c.moves) move(m);
    up(c.release);
    frame();
    EXPECT_EQ(takeCalls(), c.calls);
    EXPECT_EQ(log(a).entries.back().kind, 'u');  // the up reaches the pressed element wherever it is
    EXPECT_EQ(log(b).kinds(), "");
  }
}

TEST_F(Routing, BlockerSwallowsEverythingBehindIt) {
  blocker->setActive(true);
  for (Vec2 p : {Vec2{400, 1000}, Vec2{700, 960}, Vec2{200, 300}, Vec2{1000, 100}}) tap(p);
  EXPECT_EQ(log(blocker).kinds(), "dududu" "du");
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_EQ(log(a).kinds() + log(b).kinds() + log(pad).kinds(), "");

  // Fully transparent still blocks: visibility is the object's, not its colour's.
  blocker->getComponent<UiImage>()->color.a = 0;
  tap({400, 1000});
  EXPECT_TRUE(takeCalls().empty());

  blocker->setActive(false);
  tap({400, 1000});
  EXPECT_EQ(takeCalls(), Calls{"Hit"});
}

TEST_F(Routing, DragSequenceStaysWithThePressedElement) {
  down({100, 200});
  move({150, 260});
  move({400, 1000});  // over A now, out of the pad
  move({400, 1000});  // a move that goes nowhere still drags
  up({700, 960});     // released over B
  frame();
  move({120, 220});  // after the up nothing is pressed
  frame();

  const auto& e = log(pad).entries;
  ASSERT_EQ(log(pad).kinds(), "dgggu");
  EXPECT_EQ(e[0].e.position, Vec2(100, 200));
  EXPECT_EQ(e[1].e.position, Vec2(150, 260));
  EXPECT_EQ(e[1].e.delta, Vec2(50, 60));
  EXPECT_EQ(e[2].e.delta, Vec2(250, 740));
  EXPECT_EQ(e[3].e.delta, Vec2(0, 0));
  EXPECT_EQ(e[4].e.position, Vec2(700, 960));
  for (auto& x : e) EXPECT_EQ(x.e.pressPosition, Vec2(100, 200));
  EXPECT_EQ(log(a).kinds() + log(b).kinds(), "");
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_FALSE(ui.pointerHeld(0));
}

TEST_F(Routing, EventsWaitForTheFrameAndPointersAreIndependent) {
  down({100, 200}, 1);
  EXPECT_EQ(log(pad).kinds(), "");  // queued until the frame's input
  frame();
  EXPECT_EQ(log(pad).kinds(), "d");
  EXPECT_TRUE(ui.pointerHeld(1));

  // A second finger taps A while the first keeps steering.
  down({400, 1000}, 2);
  move({120, 200}, 1);
  up({400, 1000}, 2);
  frame();
  EXPECT_EQ(takeCalls(), Calls{"Hit"});
  EXPECT_EQ(log(pad).kinds(), "dg");
  EXPECT_EQ(log(pad).entries.back().e.pointerId, 1);

  // A down on a finger that never reported its up ends the old press first, unclicked.
  down({400, 1000}, 1);
  up({400, 1000}, 1);
  frame();
  EXPECT_EQ(log(pad).kinds(), "dgu");
  EXPECT_EQ(takeCalls(), Calls{"Hit"});
}

TEST_F(Routing, WindowPixelsAreTopLeftAndScaled) {
  // The window is 540x960: its pixel (100, 810) from the top left is reference (200, 300).
  ui.pointerDown(0, {100, 810});
  ui.pointerUp(0, {100, 810});
  frame();
  ASSERT_EQ(log(pad).kinds(), "du");
  EXPECT_EQ(log(pad).entries[0].e.position, Vec2(200, 300));
}

TEST_F(Routing, HiddenAndDestroyedElementsTakeNothing) {
  a->setActive(false);
  tap({400, 1000});
  EXPECT_EQ(log(a).kinds() + log(icon).kinds(), "");
  a->setActive(true);

  a->getComponent<UiImage>()->setEnabled(false);  // no image: nothing to hit but the icon
  tap({400, 1000});
  EXPECT_TRUE(takeCalls().empty());
  tap({400, 960});
  EXPECT_EQ(takeCalls(), Calls{"Hit"});
  a->getComponent<UiImage>()->setEnabled(true);

  // Destroyed while pressed: the rest of the press goes nowhere and nothing breaks.
  down({200, 300});
  frame();
  scene.destroy(pad);
  frame();
  move({210, 300});
  up({210, 300});
  frame();
  EXPECT_FALSE(ui.pointerHeld(0));
}

// The joystick's pattern: the background jumps to the touch, drags are read in its local
// space, and its knob is placed by anchored position.
namespace {
class StickPad : public Component {
 public:
  Vec2 input{0, 0};
  bool wantsUpdates() const override { return false; }
  void onPointerDown(const PointerEvent& e) override { object().setPosition(Vec3(e.position, 0)); }
  void onDrag(const PointerEvent& e) override {
    UiRect* rect = object().getComponent<UiRect>();
    Vec2 local;
    if (!screenPointToLocal(*rect, e.position, local)) return;
    const float w = rect->width(), h = rect->height();
    input = Vec2(2 * local.x / w, 2 * local.y / w);
    if (glm::length(input) > 1) input = glm::normalize(input);
    object().child(0)->getComponent<UiRect>()->setAnchoredPosition(Vec2(input.x * w / 2, input.y * h / 2));
  }
  void onPointerUp(const PointerEvent&) override {
    input = Vec2(0, 0);
    object().child(0)->getComponent<UiRect>()->setAnchoredPosition(Vec2(0, 0));
  }
};
}  // namespace

TEST_F(Routing, JoystickBackgroundFollowsTheTouchAndItsKnobTheDrag) {
  auto* stick = pad->addComponent<StickPad>();
  GameObject* knob = image(scene, pad, "Knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  knob->getComponent<UiImage>()->raycastTarget = false;

  down({300, 400});  // near the pad's corner
  move({375, 400});
  frame();
  EXPECT_EQ(Vec2(pad->position()), Vec2(300, 400));
  EXPECT_NEAR(stick->input.x, 0.5f, 1e-6f);  // a quarter width right: half tilt
  EXPECT_EQ(Vec2(knob->position()), Vec2(375, 400));

  move({900, 400});  // far right: clamped to full tilt, knob at half the width
  frame();
  EXPECT_NEAR(stick->input.x, 1.0f, 1e-6f);
  EXPECT_EQ(Vec2(knob->position()), Vec2(450, 400));

  // The moved background is where touches now land, frame after frame.
  loop.runFixedFrames(5);
  EXPECT_EQ(ui.hitTest(window({420, 520})), pad);
  up({900, 400});
  frame();
  EXPECT_EQ(Vec2(knob->position()), Vec2(300, 400));
}

TEST_F(Routing, PressAnswersWhetherTheButtonClicked) {
  EXPECT_TRUE(ui.press(*a));
  EXPECT_TRUE(ui.press(*b));
  EXPECT_EQ(takeCalls(), (Calls{"Hit", "HitInt 7"}));
  EXPECT_TRUE(ui.press(*label));  // a label inside a button presses that button

  EXPECT_FALSE(ui.press(*off));  // not interactable
  EXPECT_FALSE(ui.press(*pad));  // no button
  EXPECT_EQ(log(pad).kinds(), "du");  // but it was touched

  a->setActive(false);
  EXPECT_FALSE(ui.press(*a));  // hidden: not touched at all
  a->setActive(true);

  // Covered at its centre by a small image later in the scene.
  GameObject* sticker = image(scene, root, "Sticker", at({540, 960}, {20, 20}));
  EXPECT_FALSE(ui.press(*a));
  scene.destroy(sticker);
  frame();

  blocker->setActive(true);
  takeCalls();
  EXPECT_FALSE(ui.press(*a));
  EXPECT_FALSE(ui.press(*b));
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_EQ(log(blocker).kinds(), "dudu");

  blocker->setActive(false);
  EXPECT_TRUE(ui.press(*a));
}

TEST(UiQueries, ShownMeansActiveUnderAnActiveRootCanvas) {
  Scene scene(registry());
  GameObject* root = makeCanvas(scene);
  GameObject* panel = image(scene, root, "Panel", at({540, 960}, {100, 100}));
  GameObject* inner = image(scene, panel, "Inner", {});
  GameObject* loose = scene.createObject("Loose");
  addRect(loose, {});
  EXPECT_TRUE(isShown(*inner));
  EXPECT_FALSE(isShown(*loose));  // not under a canvas
  panel->getComponent<UiImage>()->color.a = 0;
  EXPECT_TRUE(isShown(*inner));  // transparency is not hiding
  panel->setActive(false);
  EXPECT_FALSE(isShown(*inner));
  panel->setActive(true);
  root->getComponent<Canvas>()->setEnabled(false);
  EXPECT_FALSE(isShown(*inner));
}

TEST(UiQueries, CanvasOffTheRootIsIgnoredAndSaysSo) {
  Log log;
  LogCapture capture(log);
  Services services;
  services.log = &log;
  Scene scene(registry(), services);
  GameObject* holder = scene.createObject("Holder");
  GameObject* nested = scene.createObject("Nested", holder);
  nested->addComponent<Canvas>();
  GameObject* el = image(scene, nested, "El", {});
  EXPECT_TRUE(capture.contains("not on a scene root"));
  EXPECT_FALSE(isShown(*el));
  EXPECT_EQ(scene.system<UiSystem>().hitTest({540, 960}), nullptr);
}

TEST_F(Routing, AHitAreaTakesTouchesBeyondTheImageAndStaysPutWhileTheElementMoves) {
  // The lower quarter of the screen, from the pad's parent: 0..1080 × 0..480.
  auto* area = pad->addComponent<UiHitArea>();
  area->anchorMax = {1, 0.25f};
  area->offsetMax = {0, 0};
  struct Case {
    const char* what;
    Vec2 at;
    GameObject* expected;
  };
  auto check = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(ui.hitTest(window(c.at)), c.expected);
    }
  };
  check({
      {"on the image", {200, 300}, pad},
      {"far from the image, inside the area", {1000, 20}, pad},
      {"on the area's top edge", {900, 480}, pad},
      {"just above the area", {900, 490}, nullptr},
      {"on an element later in scene order", {540, 400}, off},
  });
  tap({1000, 20});
  EXPECT_EQ(log(pad).kinds(), "du");

  // The element jumps elsewhere (a floating joystick under the thumb): the area does not.
  pad->getComponent<UiRect>()->setAnchoredPosition(Vec2(900, 300) - Vec2(540, 960));
  check({
      {"where the image was", {200, 300}, pad},
      {"the far corner", {5, 5}, pad},
  });
  EXPECT_EQ(pad->getComponent<UiRect>()->size(), Vec2(300, 300)) << "the image keeps its own size";

  // Without the area (disabled), only the image takes touches again.
  area->setEnabled(false);
  check({
      {"where the image was", {200, 300}, nullptr},
      {"on the image now", {900, 300}, pad},
  });
}
