#pragma once
#include <array>

#include "platform/base/math.h"

struct ImDrawList;
struct ImFontAtlas;

namespace eng::render {

// Round shapes drawn as a few textured quads instead of ImGui's triangle fans. A fan of
// thin slivers with an anti-aliased fringe costs a software rasteriser several times the
// disc's own area, and most of the UI's frame; one quad over a disc baked into the font
// atlas costs its area once. Where the baked texture is wholly opaque white (a big
// disc's inside, a rounded rect's bands) the shape is solid fill instead, which needs no
// texture lookup: the same pixels for less (see ui_solid_fill.h).
class BakedShapes {
 public:
  // Before the atlas is built: makes room for the discs.
  void reserve(ImFontAtlas& atlas);
  // After the atlas is built, before its texture is made: paints the discs that found room.
  void bake(ImFontAtlas& atlas);

  // Window pixels; `color` as ImGui packs it. A radius or a rect under half a pixel draws nothing.
  void addDisc(ImDrawList& list, Vec2 centre, float radius, unsigned color) const;
  // Corners rounded by `rounding` (capped at half the shorter side); 0 is a plain rect.
  void addRoundedRect(ImDrawList& list, Vec2 min, Vec2 max, unsigned color, float rounding) const;

  bool baked() const { return baked_; }

 private:
  // Disc diameters in atlas texels; a disc is drawn from the smallest at or above its
  // size on the screen (the largest beyond), so a baked edge is never shrunk more than 2×.
  static constexpr std::array<int, 6> kSizes = {16, 32, 64, 128, 256, 512};
  // Each disc sits in a square this many texels wider on every side, clear, so that
  // filtering at the quad's border never reads a neighbour in the atlas.
  static constexpr int kPad = 1;

  // A disc whose inside reaches this far (window pixels) has it drawn as solid fill.
  static constexpr float kMinSolidRadius = 4.0f;

  struct Disc {
    int rect = -1;       // the atlas's custom rect
    int size = 0;        // its diameter in texels
    Vec2 uvMin{0, 0};    // of the disc's bounding square (inside the padding)
    Vec2 uvMax{0, 0};
    Vec2 uvPad{0, 0};    // the padding's width in UV units
    bool packed = false; // found room in the atlas, and painted
  };
  const Disc& discFor(float diameterPixels) const;
  // A disc as textured bands around a solid square inside `insideRadius`; the bands'
  // outer edges are the quad's, their texture coordinates those the quad gives each point.
  void addRingAndInside(ImDrawList& list, const Disc& d, Vec2 centre, float radius, float insideRadius, Vec2 pad,
                        unsigned color) const;

  std::array<Disc, kSizes.size()> discs_{};
  bool baked_ = false;
};

}  // namespace eng::render
