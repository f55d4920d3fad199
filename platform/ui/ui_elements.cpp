/*
 * Answers questions about single UI objects by walking up their parents: which canvas they belong
 * to, whether they show or take touches, and which button they are part of.
 */
#include "platform/ui/ui_elements.h"

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace eng {

Canvas* canvasOf(const GameObject& o) {
  const GameObject* root = &o;
  while (root->parent()) root = root->parent();
  // Only the topmost object is asked, so a Canvas lower in the tree is never returned.
  Canvas* canvas = root->getComponent<Canvas>();
  return canvas && canvas->isActiveAndEnabled() ? canvas : nullptr;
}

bool isShown(const GameObject& o) { return o.activeInHierarchy() && !o.pendingDestroy() && canvasOf(o); }

bool takesPointerInput(const GameObject& o) {
  if (!o.getComponent<UiRect>()) return false;
  bool target = false;
  for (auto* image : o.getComponents<UiImage>())
    if (image->raycastTarget && image->isActiveAndEnabled()) target = true;
  for (auto* text : o.getComponents<UiText>())
    if (text->raycastTarget && text->isActiveAndEnabled()) target = true;
  return target && isShown(o);
}

std::optional<Box2> screenRectOf(const GameObject& o) {
  const UiRect* rect = o.getComponent<UiRect>();
  if (!rect) return std::nullopt;
  return screenRectOf(*rect);
}

UiButton* owningButton(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent()) {
    // Tested before the canvas check, so a button on the canvas object itself is still found.
    if (auto* button = p->getComponent<UiButton>()) return button;
    if (p->getComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace eng
