/*
 * Turns an icon's shapes into draw calls inside the largest centred box of the icon's aspect.
 * Points are fractions of that box, (0,0) its top left and (1,1) its bottom right, while radii,
 * widths, rounding and text heights are fractions of its height. Shapes are drawn in their stored
 * order, so later ones cover earlier ones.
 */
#include "render/ui_icons.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "platform/ui/ui_icon.h"
#include "render/baked_shapes.h"

namespace eng::render {

namespace {

ImVec2 v(Vec2 p) { return ImVec2(p.x, p.y); }

// The largest box of the given aspect (width / height) centred in the style's box.
void fit(const IconStyle& s, float aspect, Vec2& min, Vec2& max) {
  const Vec2 size = s.max - s.min;
  Vec2 fitted = size;
  // In a 100 x 50 box, aspect 1 gives 50 x 50 from x 25 to 75, and aspect 4 gives 100 x 25.
  if (size.x > size.y * aspect)
    fitted.x = size.y * aspect;
  else
    fitted.y = size.x / aspect;
  const Vec2 c = (s.min + s.max) * 0.5f;
  min = c - fitted * 0.5f;
  max = c + fitted * 0.5f;
}

// The drawing switch indexes points without checking, so these minimums must cover what each kind
// reads there.
size_t pointsNeeded(UiIconShape::Kind kind) {
  switch (kind) {
    case UiIconShape::Kind::Rect:
    case UiIconShape::Kind::Line: return 2;
    case UiIconShape::Kind::Polygon:
    case UiIconShape::Kind::Outline: return 3;
    case UiIconShape::Kind::Disc:
    case UiIconShape::Kind::Ring:
    case UiIconShape::Kind::Text: return 1;
  }
  return 1;
}

}  // namespace

void drawIcon(ImDrawList& list, const UiIcon& icon, const IconStyle& style) {
  // Such an aspect would give fit() a box of no or negative width.
  if (icon.aspect <= 0) return;
  Vec2 a, b;
  fit(style, icon.aspect, a, b);
  const Vec2 size = b - a;
  const float h = size.y;
  auto at = [&](Vec2 p) { return v(a + size * p); };
  std::vector<ImVec2> points;
  for (const UiIconShape& s : icon.shapes) {
    if (s.points.size() < pointsNeeded(s.kind)) continue;
    const Color& t = style.tint;
    const ImU32 col = ImGui::ColorConvertFloat4ToU32(
        ImVec4(s.color.r * t.r, s.color.g * t.g, s.color.b * t.b, s.color.a * t.a));
    // Keeps thin strokes visible on small icons: a width of 0.02 at height 40 is 0.8 pixels, which
    // a minimum of 1 raises to 1.
    const float width = std::max(s.minWidthPixels, s.width * h);
    points.clear();
    for (Vec2 p : s.points) points.push_back(at(p));
    switch (s.kind) {
      case UiIconShape::Kind::Rect:
        if (style.shapes)
          style.shapes->addRoundedRect(list, a + size * s.points[0], a + size * s.points[1], col, s.rounding * h);
        else
          list.AddRectFilled(points[0], points[1], col, s.rounding * h);
        break;
      case UiIconShape::Kind::Disc:
        if (style.shapes)
          style.shapes->addDisc(list, a + size * s.points[0], s.radius * h, col);
        else
          list.AddCircleFilled(points[0], s.radius * h, col, s.segments);
        break;
      case UiIconShape::Kind::Ring: list.AddCircle(points[0], s.radius * h, col, s.segments, width); break;
      // ImGui's fill expects a convex outline; a concave one would be filled wrongly.
      case UiIconShape::Kind::Polygon: list.AddConvexPolyFilled(points.data(), int(points.size()), col); break;
      case UiIconShape::Kind::Outline:
        list.AddPolyline(points.data(), int(points.size()), col, ImDrawFlags_Closed, width);
        break;
      case UiIconShape::Kind::Line: list.AddLine(points[0], points[1], col, width); break;
      case UiIconShape::Kind::Text: {
        if (!style.font || s.text.empty()) break;
        const float height = s.height * h;
        // The huge maximum width and the zero wrap width keep the text on one line, measured whole
        // so it can be centred on its point.
        const ImVec2 textSize = style.font->CalcTextSizeA(height, 1e9f, 0, s.text.c_str());
        list.AddText(style.font, height, ImVec2(points[0].x - textSize.x * 0.5f, points[0].y - textSize.y * 0.5f),
                     col, s.text.c_str());
        break;
      }
    }
  }
}

}  // namespace eng::render
