/*
 * Queues pointer events in window pixels and routes them to UI elements in input(). A down finds
 * its target by hit test and records a Press, which later moves and the up look up by pointer id,
 * so they stay with that target. The Press holds handles rather than pointers, because hooks may
 * remove objects between events, and each handle is resolved again before use. The up ends the
 * Press and then decides whether the button clicks. press() runs the same down and up directly,
 * without the queue.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/audio.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_hit_area.h"
#include "platform/ui/ui_rect.h"

namespace eng {

namespace {
// Hooks may add or remove components, so take handles first and skip the ones gone.
void deliver(GameObject& o, void (Component::*hook)(const PointerEvent&), const PointerEvent& e) {
  std::vector<ComponentRef> targets;
  targets.reserve(o.components().size());
  for (auto& c : o.components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.get();
    // Checked just before each call, since an earlier hook in this loop may have disabled this
    // component or doomed the object.
    if (c && c->isActiveAndEnabled() && !c->object().pendingDestroy()) (c->*hook)(e);
  }
}
}  // namespace

void UiSystem::setWindowSize(Vec2 windowPixels) {
  window_ = windowPixels;
  for (GameObject* root : scene_.roots())
    if (auto* canvas = root->getComponent<Canvas>()) canvas->setWindowSize(windowPixels);
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (GameObject* root : scene_.roots())
    if (auto* canvas = root->getComponent<Canvas>(); canvas && canvas->isActiveAndEnabled() && !root->pendingDestroy())
      out.push_back(canvas);
  return out;
}

GameObject* UiSystem::hitTest(Vec2 windowPixel) const {
  GameObject* hit = nullptr;
  forEachUiObject(scene_, [&](GameObject& o, Canvas& canvas) {
    if (!takesPointerInput(o)) return;
    // Each canvas converts the window point for itself, as its own reference pixels may differ
    // from another's.
    if (touchAreaContains(*o.getComponent<UiRect>(), canvas.windowToCanvas(windowPixel)))
      hit = &o;  // later in scene order sits on top
  });
  return hit;
}

bool UiSystem::pointerHeld(int pointerId) const {
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.id == pointerId; });
}

UiSystem::Press* UiSystem::findPress(int id) {
  for (auto& p : presses_)
    if (p.id == id) return &p;
  return nullptr;
}

void UiSystem::input() {
  // Events queued by the hooks themselves are routed in this same pass.
  for (size_t i = 0; i < queue_.size(); ++i) {
    // A copy, because a hook may push to queue_ during routing and reallocate it; the loop goes by
    // index for the same reason.
    const PointerInput e = queue_[i];
    route(e);
  }
  queue_.clear();
}

void UiSystem::route(const PointerInput& e) {
  switch (e.kind) {
    case Kind::Down: down(e.id, e.window); break;
    case Kind::Move: drag(e.id, e.window); break;
    case Kind::Up: up(e.id, e.window, true); break;
  }
}

void UiSystem::down(int id, Vec2 window) {
  // A down while this pointer is still held: its up was lost; end that press unclicked.
  if (findPress(id)) up(id, window, false);
  GameObject* hit = hitTest(window);
  if (!hit) return;
  Canvas* canvas = canvasOf(*hit);
  const Vec2 at = canvas->windowToCanvas(window);
  UiButton* button = owningButton(*hit);
  // Recorded before the hooks run, so pointerHeld() is already true inside onPointerDown. The
  // button handle is empty when the hit object belongs to no button.
  presses_.push_back({id, hit->ref(), ComponentRef(button), at, at});
  if (button) button->addPress();
  deliver(*hit, &Component::onPointerDown, PointerEvent{id, at, at, Vec2(0, 0)});
}

void UiSystem::drag(int id, Vec2 window) {
  Press* p = findPress(id);
  if (!p) return;
  GameObject* target = p->target.get();
  Canvas* canvas = target ? canvasOf(*target) : nullptr;
  // With its target or canvas gone, the drag is dropped but the Press stays until the pointer's
  // up.
  if (!canvas) return;
  const Vec2 at = canvas->windowToCanvas(window);
  // The delta runs from the last event, not from the press: pressed at 10, last at 14 and now at
  // 17 gives 3.
  const PointerEvent e{id, at, p->pressPosition, at - p->lastPosition};
  p->lastPosition = at;  // before the hooks: they may route more events
  deliver(*target, &Component::onDrag, e);
}

void UiSystem::up(int id, Vec2 window, bool allowClick) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.id == id; });
  if (it == presses_.end()) return;
  // Copied and erased before any hook runs: hooks then see the pointer as released, and changes to
  // presses_ can't invalidate what is used below.
  const Press press = *it;
  presses_.erase(it);
  auto* button = static_cast<UiButton*>(press.button.get());
  // Pairs with addPress() in down(), and happens even when the target has gone or no click is
  // allowed.
  if (button) button->removePress();

  GameObject* target = press.target.get();
  Canvas* canvas = target ? canvasOf(*target) : nullptr;
  if (target && canvas) {
    const Vec2 at = canvas->windowToCanvas(window);
    deliver(*target, &Component::onPointerUp, PointerEvent{id, at, press.pressPosition, at - press.lastPosition});
  }

  // The up's hooks may have hidden or disabled things: look again now.
  button = static_cast<UiButton*>(press.button.get());
  if (!allowClick || !button || !button->isActiveAndEnabled() || !button->interactable) return;
  GameObject* over = hitTest(window);
  // Compares buttons rather than objects, so pressing a button's icon and releasing on its label
  // still clicks.
  if (!over || owningButton(*over) != button) return;
  lastClicked_ = ComponentRef(button);
  Audio& audio = *scene_.services().audio;
  // Taken before click(), so that an unchanged count afterwards shows the button's method asked
  // for no sound.
  const uint64_t before = audio.requests();
  button->click();
  // One touch, one sound: a button whose method plays its own sound keeps it alone.
  if (!clickSound_.empty() && audio.requests() == before) audio.play(clickSound_);
}

bool UiSystem::press(GameObject& element) {
  if (!isShown(element)) return false;
  const auto rect = screenRectOf(element);
  Canvas* canvas = canvasOf(element);
  if (!rect || !canvas) return false;
  const Vec2 window = canvas->canvasToWindow(rect->centre());
  // Cleared first so that an earlier click can't pass for this one; up() sets it only when a
  // button really clicks.
  lastClicked_ = ComponentRef();
  down(kPressHelperId, window);
  up(kPressHelperId, window, true);
  UiButton* own = owningButton(element);
  // Something covering the element may take the touch and click its own button, so the clicked
  // button must be this element's.
  const bool clicked = own && lastClicked_ == ComponentRef(own);
  lastClicked_ = ComponentRef();
  return clicked;
}

}  // namespace eng
