#pragma once
#include <optional>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/box2.h"
#include "platform/ui/canvas.h"

namespace eng {

class UiButton;

// The active root canvas whose subtree holds the object, or null.
Canvas* canvasOf(const GameObject& o);
// Active in the hierarchy, not going away, and under an active root canvas. Colour plays
// no part: a fully transparent element is still shown and still takes touches.
bool isShown(const GameObject& o);
// Whether a down may land on it: shown, with a UiRect and an enabled image or text
// whose raycastTarget is on.
bool takesPointerInput(const GameObject& o);
// The object's rect on its canvas in reference pixels; none without a UiRect.
std::optional<Box2> screenRectOf(const GameObject& o);
// The nearest UiButton at or above the object, up to its canvas.
UiButton* owningButton(const GameObject& o);

namespace detail {
template <class Fn>
void visitUi(GameObject& o, Canvas& canvas, Fn& fn) {
  if (!o.activeInHierarchy() || o.pendingDestroy()) return;
  fn(o, canvas);
  for (GameObject* child : o.children()) visitUi(*child, canvas, fn);
}
}  // namespace detail

// Visits every active object under the active root canvases in scene order (a parent
// before its children, so later ones draw and sit on top): fn(GameObject&, Canvas&).
// fn must not add, remove or re-parent objects.
template <class Fn>
void forEachUiObject(const Scene& scene, Fn&& fn) {
  for (GameObject* root : scene.roots()) {
    Canvas* canvas = root->getComponent<Canvas>();
    if (canvas && canvas->isActiveAndEnabled() && !root->pendingDestroy()) detail::visitUi(*root, *canvas, fn);
  }
}

}  // namespace eng
