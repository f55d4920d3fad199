/*
 * Flattens the visible UI into a list of draw items. Each visited object with a UiRect has its
 * rect converted to window pixels once and its button state read once, and all its images and
 * texts share both. Skipped elements leave no item behind.
 */
#include "platform/ui/ui_draw_list.h"

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_icon.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace eng {

namespace {
// With a window 1920 high at scale 1, a canvas rect from (0, 0) to (100, 50) becomes (0, 1870) to
// (100, 1920).
Box2 toWindow(const Canvas& canvas, const Box2& r) {
  // y flips, so the canvas's top edge becomes the window box's min.
  const Vec2 a = canvas.canvasToWindow(Vec2(r.min.x, r.max.y));
  const Vec2 b = canvas.canvasToWindow(Vec2(r.max.x, r.min.y));
  return {a, b};
}
}  // namespace

std::vector<UiDrawItem> buildUiDrawList(const Scene& scene) {
  std::vector<UiDrawItem> items;
  forEachUiObject(scene, [&](GameObject& o, Canvas& canvas) {
    const UiRect* rect = o.getComponent<UiRect>();
    if (!rect) return;
    const Box2 window = toWindow(canvas, screenRectOf(*rect));
    const UiButton* button = owningButton(o);
    // A disabled or inactive button does not dim its contents, whatever its interactable flag
    // says.
    const bool dimmed = button && button->isActiveAndEnabled() && !button->interactable;
    const bool pressed = button && button->pressed();

    for (auto* image : o.getComponents<UiImage>()) {
      if (!image->isActiveAndEnabled() || image->color.a <= 0) continue;
      UiDrawItem item;
      item.kind = UiDrawItem::Kind::Image;
      item.window = window;
      item.color = image->color;
      item.icon = image->icon;
      // Without an icon name or an icon set the pointer stays null.
      if (!item.icon.empty())
        if (const UiIconSet* icons = image->iconSet()) item.iconShapes = icons->find(item.icon);
      item.dimmed = dimmed;
      item.pressed = pressed;
      items.push_back(std::move(item));
    }
    for (auto* text : o.getComponents<UiText>()) {
      if (!text->isActiveAndEnabled() || text->color.a <= 0 || text->text.empty()) continue;
      UiDrawItem item;
      item.kind = UiDrawItem::Kind::Text;
      item.window = window;
      item.color = text->color;
      item.runs = parseColorTags(text->text, text->color);
      // Font size follows both the canvas scale and the object's vertical scale: 40 at canvas
      // scale 0.5 and object scale 2 gives 40.
      item.fontSize = text->fontSize * canvas.scale() * o.lossyScale().y;
      item.alignment = text->alignment;
      item.dimmed = dimmed;
      item.pressed = pressed;
      items.push_back(std::move(item));
    }
  });
  return items;
}

}  // namespace eng
