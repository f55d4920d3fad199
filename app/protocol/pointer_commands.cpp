// touch down X Y, touch move X Y, touch up; stick DX DY, stick release; press PATH.
#include "app/protocol/command_table.h"
#include "app/protocol/json_writer.h"
#include "app/protocol/object_path.h"
#include "app/protocol/protocol.h"
#include "app/protocol/screen.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"

namespace protocol {

namespace {

// The `touch` commands' finger; the stick has its own (ThumbStick::kPointerId).
constexpr int kTouchPointer = 0;
// A finger may be this far off the screen, in reference pixels: a thumb sliding past the edge.
constexpr double kOffScreen = 10'000;
// Stick directions longer than 1 are full tilt; this bounds what may be written.
constexpr double kMaxStick = 1'000;

std::string ok() { return R"({"ok":true})"; }

eng::Vec2 screenPoint(Protocol& p, const CommandArgs& args) {
  const double x = args.number(1, "X", -kOffScreen, kScreenWidth + kOffScreen);
  const double y = args.number(2, "Y", -kOffScreen, kScreenHeight + kOffScreen);
  return screenToWindow(p.ui(), eng::Vec2(float(x), float(y)));
}

std::string touch(Protocol& p, const CommandArgs& args) {
  eng::UiSystem& ui = p.ui();
  const std::string& action = args.text(0);
  if (action == "down" || action == "move") {
    if (args.size() != 3) args.fail("usage: touch " + action + " X Y");
    if (action == "down" && p.touchDown) args.fail("the finger is already down; touch up first");
    if (action == "move" && !p.touchDown) args.fail("no finger is down; touch down first");
    p.touchWindow = screenPoint(p, args);
    if (action == "down")
      ui.pointerDown(kTouchPointer, p.touchWindow);
    else
      ui.pointerMove(kTouchPointer, p.touchWindow);
    p.touchDown = true;
    return ok();
  }
  if (action == "up") {
    if (args.size() != 1) args.fail("usage: touch up");
    if (!p.touchDown) args.fail("no finger is down");
    ui.pointerUp(kTouchPointer, p.touchWindow);
    p.touchDown = false;
    return ok();
  }
  args.fail("the action must be down, move or up, not '" + action + "'");
}

std::string stick(Protocol& p, const CommandArgs& args) {
  if (args.text(0) == "release") {
    if (args.size() != 1) args.fail("usage: stick release");
    if (!p.stick().held()) args.fail("the stick is not held");
    p.stick().release();
    return ok();
  }
  if (args.size() != 2) args.fail("usage: stick DX DY | stick release");
  const double dx = args.number(0, "DX", -kMaxStick, kMaxStick);
  const double dy = args.number(1, "DY", -kMaxStick, kMaxStick);
  if (std::string error = p.stick().tilt(eng::Vec2(float(dx), float(dy))); !error.empty()) args.fail(error);
  return ok();
}

std::string press(Protocol& p, const CommandArgs& args) {
  PathLookup found = findByProtocolPath(p.scene(), args.text(0));
  if (!found) args.fail(found.error());
  const bool clicked = p.ui().press(**found);
  JsonWriter w;
  w.beginObject().field("clicked", clicked);
  // Behaviours wire their buttons up as the game starts, which is in the first frame.
  if (!clicked && p.scene().clock().frameCount() == 0)
    w.field("hint", "no frame has run yet and the game starts in the first one: begin with frames 1");
  w.endObject();
  return w.take();
}

constexpr CommandSpec kCommands[] = {
    {"touch", "touch down X Y | touch move X Y | touch up", 1, 3, touch},
    {"stick", "stick DX DY | stick release", 1, 2, stick},
    {"press", "press PATH", 1, 1, press},
};

}  // namespace

std::span<const CommandSpec> pointerCommands() { return kCommands; }

}  // namespace protocol
