#pragma once
#include "platform/base/math.h"

struct ImDrawList;
struct ImFont;

namespace eng {
struct UiIcon;
}

namespace eng::render {

class BakedShapes;

// How an icon is drawn: the box it fits (window pixels, top left min) and the colour
// that multiplies its own palette (white keeps it as designed; alpha fades it).
struct IconStyle {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Color tint{1, 1, 1, 1};
  ImFont* font = nullptr;  // for the icon's letters
  const BakedShapes* shapes = nullptr;  // for its discs and rounded rects; ImGui's own without
};

// Draws a registered icon's shapes with ImDrawList, keeping its aspect, centred in the
// box. A shape short of the points its kind needs is left out.
void drawIcon(ImDrawList& list, const UiIcon& icon, const IconStyle& style);

}  // namespace eng::render
