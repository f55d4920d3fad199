#pragma once
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/ui/box2.h"
#include "platform/ui/color_tags.h"
#include "platform/ui/ui_text.h"

namespace eng {

class Scene;
struct UiIcon;

// One thing for the renderer to draw, in window pixels (origin at the top left, y
// down). Items come in scene order: draw them in order, each over the ones before.
struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  Box2 window;                  // the element's rect on the window
  Color color;                  // image tint; for texts the runs carry their colours
  std::string icon;             // images: empty for a plain rect
  const UiIcon* iconShapes = nullptr;  // the registered icon of that name (the registry's)
  std::vector<TextRun> runs;    // texts, colour tags already resolved
  float fontSize = 0;           // texts: line height in window pixels
  TextAlignment alignment;      // texts, within `window`
  bool dimmed = false;          // the image or text of a button that is not interactable
  bool pressed = false;         // the image or text of a button held down
};

// What the screen-space UI shows this frame. Fully transparent images and texts, and
// empty texts, are left out; an object with both an image and a text gives the image
// first.
std::vector<UiDrawItem> buildUiDrawList(const Scene& scene);

}  // namespace eng
