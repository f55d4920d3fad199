#pragma once
#include <string>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace eng {

// A text in the world (price labels, score pop-ups), drawn by the renderer centred on
// its object and turned to face the camera. Icons beside it are child objects with
// their own renderers. Colour tags are honoured as in UI labels.
class TextLabel3D : public Component {
 public:
  std::string text;
  float size = 1;  // line height in world units, before the object's scale
  Color color{1, 1, 1, 1};

  bool wantsUpdates() const override { return false; }

  static void describe(TypeBuilder<TextLabel3D>& t) {
    t.field("text", &TextLabel3D::text);
    t.field("size", &TextLabel3D::size);
    t.field("color", &TextLabel3D::color);
  }
};

}  // namespace eng
