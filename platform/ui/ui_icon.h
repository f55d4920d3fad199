#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace eng {

class TypeRegistry;

// One flat shape of an icon. Points are fractions of the icon's box (0..1, from the top
// left); lengths (radius, rounding, width, text height) are fractions of its height.
struct UiIconShape {
  enum class Kind {
    Rect,      // filled, points[0] to points[1], corners rounded by `rounding`
    Disc,      // filled circle round points[0]
    Ring,      // circle outline round points[0], `width` thick
    Polygon,   // filled convex polygon through `points`
    Outline,   // closed outline through `points`, `width` thick
    Line,      // points[0] to points[1], `width` thick
    Text,      // `text` centred on points[0], `height` tall, in the UI's bold font
  };
  Kind kind = Kind::Rect;
  std::vector<Vec2> points;
  Color color{1, 1, 1, 1};  // multiplied by the image's colour when drawn
  float radius = 0;
  float rounding = 0;
  float width = 0;
  float minWidthPixels = 0;  // strokes never get thinner than this on the screen
  float height = 0;
  int segments = 0;  // of a circle; 0 lets the renderer choose
  std::string text;
};

// A picture made of shapes, drawn into the largest box of its aspect (width / height)
// centred in its image's rect.
struct UiIcon {
  float aspect = 1;
  std::vector<UiIconShape> shapes;
};

// The icons images may name, registered by the game before any scene loads. Drawing
// them is the renderer's; which icons there are is the game's.
class UiIconSet {
 public:
  void add(std::string name, UiIcon icon) { icons_[std::move(name)] = std::move(icon); }
  const UiIcon* find(std::string_view name) const {
    auto it = icons_.find(name);
    return it == icons_.end() ? nullptr : &it->second;
  }
  // The empty name (a plain rect) is always known.
  bool knows(std::string_view name) const { return name.empty() || find(name); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [name, icon] : icons_) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, UiIcon, std::less<>> icons_;
};

// The registry's icons: where the game adds them, and where images look them up.
UiIconSet& uiIcons(TypeRegistry& registry);
const UiIconSet* uiIcons(const TypeRegistry& registry);

}  // namespace eng
