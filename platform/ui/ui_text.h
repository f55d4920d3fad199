#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_rect.h"

namespace eng {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlignment {
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool operator==(const TextAlignment&) const = default;
};

// Names used in scene files: "topLeft", "top", "topRight", "left", "center", "right",
// "bottomLeft", "bottom", "bottomRight".
std::optional<TextAlignment> parseTextAlignment(std::string_view name);
std::string_view textAlignmentName(TextAlignment alignment);

// A text label laid out in its object's UiRect. '\n' breaks a line; colour tags are
// drawn as coloured text (see color_tags.h). fontSize is the line height in reference
// pixels before any scale of the object.
class UiText : public Component {
 public:
  std::string text;
  float fontSize = 36;
  Color color{1, 1, 1, 1};
  TextAlignment alignment;
  bool raycastTarget = false;  // labels let touches through unless told otherwise

  bool wantsUpdates() const override { return false; }
  UiRect* rect() const { return object().getComponent<UiRect>(); }

  static void describe(TypeBuilder<UiText>& t) {
    t.field("text", &UiText::text);
    t.field("fontSize", &UiText::fontSize);
    t.field("color", &UiText::color);
    t.field("raycastTarget", &UiText::raycastTarget);
    // "alignment" is registered by registerUiTypes, checked against the names above.
  }
};

}  // namespace eng
