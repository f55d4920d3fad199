/*
 * Bakes both font weights at a fixed ladder of sizes into one ImGui atlas, then picks a baked font
 * for a wanted height. The atlas owns the fonts and the lists only point at them, so it must
 * outlive any use of what `pick` returns.
 */
#include "render/font_set.h"

#include <imgui.h>

#include <filesystem>

namespace eng::render {

namespace {
// Framebuffer pixels; the steps are at most 1.5× apart so a downscale never blurs much.
constexpr float kBakedSizes[] = {14, 20, 28, 40, 56, 80, 112, 160};
}  // namespace

const char* FontSet::fontPath(FontWeight weight) {
  return weight == FontWeight::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool FontSet::load(ImFontAtlas& atlas, std::string& error) {
  // Loading again starts afresh; a failure midway leaves the lists partly filled.
  regular_.clear();
  bold_.clear();
  for (FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
    const char* path = fontPath(weight);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      error = std::string("font not found: ") + path + " (package fonts-dejavu-core)";
      return false;
    }
    auto& list = weight == FontWeight::Bold ? bold_ : regular_;
    for (float size : kBakedSizes) {
      ImFontConfig config;
      config.OversampleH = 2;
      config.OversampleV = 1;
      config.PixelSnapH = false;
      ImFont* font = atlas.AddFontFromFileTTF(path, size, &config, atlas.GetGlyphRangesDefault());
      if (!font) {
        error = std::string("cannot read font ") + path;
        return false;
      }
      list.push_back({size, font});
    }
  }
  // Rasterises all the sizes together, so it comes after the last font is added.
  if (!atlas.Build()) {
    error = "cannot build the font atlas";
    return false;
  }
  return true;
}

// Null while the weight's list is empty. The sizes ascend, so the first match is the nearest
// above: 30 takes 40, while 200 falls back to 160 and is enlarged.
ImFont* FontSet::pick(FontWeight weight, float pixelHeight) const {
  const auto& list = weight == FontWeight::Bold ? bold_ : regular_;
  if (list.empty()) return nullptr;
  for (const Baked& b : list)
    if (b.size >= pixelHeight) return b.font;
  return list.back().font;
}

}  // namespace eng::render
