#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace app::tools {

// An RGBA8 picture, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// A named kind of colour, loose enough to survive lighting and fog ("green" is grass
// and bank notes, "sky" the light blue background, ...), or one exact colour with a
// tolerance per channel.
struct ColourTest {
  std::string name;
  bool exact = false;
  uint8_t rgb[3] = {0, 0, 0};
  int tolerance = 0;
};
std::optional<ColourTest> parseColourTest(std::string_view text);  // "green" or "#RRGGBB~TOL"
bool matches(const ColourTest& test, const uint8_t* rgb);
const std::vector<std::string_view>& colourNames();

// "label@x0,y0,x1,y1=colour>=share": at least `share` (0..1) of the pixels in the
// region (fractions of the picture, from the top left) have the colour. "<=" asks for
// at most that share.
struct RegionCheck {
  std::string label;
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  ColourTest colour;
  bool atLeast = true;
  float share = 0;
};
using ParsedCheck = eng::Result<RegionCheck>;
ParsedCheck parseRegionCheck(std::string_view text);

// The share of the region's pixels that have the colour (0 for an empty region).
float measureShare(const Picture& picture, const RegionCheck& check);
bool passes(const RegionCheck& check, float share);

// The share of pixels whose channels differ by more than `tolerance` between two
// pictures of one size; 1 when their sizes differ.
float differingShare(const Picture& a, const Picture& b, int tolerance);

}  // namespace app::tools
