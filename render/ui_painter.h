#pragma once
#include <vector>

#include "platform/base/math.h"
#include "platform/ui/box2.h"
#include "platform/ui/ui_draw_list.h"
#include "render/baked_shapes.h"
#include "render/font_set.h"

struct ImDrawList;

namespace eng::render {

// A text in the world, already placed on the screen (see world_labels.h).
struct ScreenLabel {
  std::vector<TextRun> runs;
  Vec2 centre{0, 0};     // window pixels
  float pixelHeight = 0; // line height on the screen
  float depth = 0;       // from the camera, for far-to-near order
  float testDepth = -1;  // what its pixels are tested at against the world's depth, clip space -1..1
};

// Draws the UI model with ImGui's draw lists: rects, icons, texts with their coloured
// runs, and how buttons look when held or not interactable. Window pixels throughout.
class UiPainter {
 public:
  UiPainter(const FontSet& fonts, const BakedShapes& shapes) : fonts_(fonts), shapes_(shapes) {}

  void paint(ImDrawList& list, const std::vector<UiDrawItem>& items, Vec2 windowSize) const;
  void paintLabel(ImDrawList& list, const ScreenLabel& label, Vec2 windowSize) const;

 private:
  void paintImage(ImDrawList& list, const UiDrawItem& item, Vec2 windowSize) const;
  void paintText(ImDrawList& list, const std::vector<TextRun>& runs, Box2 box, float fontSize,
                 TextAlignment alignment, float windowHeight, bool pressed, bool dimmed, bool outlined = false) const;

  const FontSet& fonts_;
  const BakedShapes& shapes_;
};

// What a held or disabled button does to a colour.
Color pressedColor(Color c);
Color dimmedColor(Color c);

}  // namespace eng::render
