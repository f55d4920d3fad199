#pragma once
#include <string>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_rect.h"

namespace eng {

class UiIconSet;

// A filled rect over its object's UiRect: a plain colour, or an icon tinted by it.
// An image without a UiRect on its object has no area: it is neither drawn nor hit.
// A panel is an object with a UiRect and, when it has a backdrop, an image.
class UiImage : public Component {
 public:
  Color color{1, 1, 1, 1};
  std::string icon;           // one of the registry's icons (ui_icon.h); empty for a plain rect
  bool raycastTarget = true;  // takes pointer input, and so covers what lies behind it

  bool wantsUpdates() const override { return false; }
  UiRect* rect() const { return object().getComponent<UiRect>(); }
  // The icons this image's scene knows; null when nothing registered any.
  const UiIconSet* iconSet() const;

  static void describe(TypeBuilder<UiImage>& t) {
    t.field("color", &UiImage::color);
    t.field("raycastTarget", &UiImage::raycastTarget);
    // "icon" is registered by registerUiTypes, checked against the registered icons.
  }
};

}  // namespace eng
