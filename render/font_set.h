#pragma once
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace eng::render {

enum class FontWeight { Regular, Bold };

// DejaVu Sans in a few pixel sizes, baked into ImGui's atlas. A text of any size is drawn
// with the nearest baked size at or above it, scaled down a little, so glyphs stay sharp.
class FontSet {
 public:
  // Fails (with the reason) when a font file is missing or unreadable.
  [[nodiscard]] bool load(ImFontAtlas& atlas, std::string& error);

  // The font to draw `pixelHeight` with; the caller passes pixelHeight to AddText.
  ImFont* pick(FontWeight weight, float pixelHeight) const;

  static const char* fontPath(FontWeight weight);

 private:
  struct Baked {
    float size;
    ImFont* font;
  };
  std::vector<Baked> regular_;
  std::vector<Baked> bold_;
};

}  // namespace eng::render
