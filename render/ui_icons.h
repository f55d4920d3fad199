#pragma once
#include <string_view>

#include "platform/base/math.h"

struct ImDrawList;
struct ImFont;

namespace eng::render {

// How an icon is drawn: the box it fits (window pixels, top left min) and the colour
// that multiplies its own palette (white keeps it as designed; alpha fades it).
struct IconStyle {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Color tint{1, 1, 1, 1};
  ImFont* font = nullptr;  // for the letters on the bill and the coin
};

// Draws one of the UI's icons ("money", "bitcoin", "diamond", "ether", "joystick_bg",
// "joystick_knob", "circle") with ImDrawList shapes, keeping its own aspect, centred in
// the box. False for a name it does not know (nothing drawn).
bool drawIcon(ImDrawList& list, std::string_view name, const IconStyle& style);

}  // namespace eng::render
