#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/ui/color_tags.h"
#include "platform/ui/ui_text.h"

namespace eng::render {

// One piece of a laid-out line: a stretch of one colour at an offset from the line start.
struct PlacedRun {
  std::string text;
  Color color;
  float x = 0;  // from the left of the box, pixels
  float width = 0;
};

struct PlacedLine {
  std::vector<PlacedRun> runs;
  float y = 0;  // top of the line from the top of the box, pixels
  float width = 0;
};

struct TextBlock {
  std::vector<PlacedLine> lines;
  float height = 0;
};

// Width in pixels of a stretch of text at the layout's font size.
using MeasureText = std::function<float(std::string_view)>;

// Breaks coloured runs into lines no wider than `boxWidth` (at spaces; a word longer
// than the box stays whole on its own line; '\n' always breaks), then places the lines
// in a box of `boxSize` by the alignment. Lines are `lineHeight` apart. A block taller
// than the box overflows evenly (centred), up (bottom) or down (top), like the box's
// alignment says.
TextBlock layoutText(const std::vector<TextRun>& runs, Vec2 boxSize, float lineHeight, TextAlignment alignment,
                     const MeasureText& measure);

}  // namespace eng::render
