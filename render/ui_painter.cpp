#include "render/ui_painter.h"

#include <imgui.h>

#include <algorithm>

#include "render/text_layout.h"
#include "render/ui_icons.h"

namespace eng::render {

namespace {

ImU32 toU32(Color c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
             std::clamp(c.a, 0.0f, 1.0f)));
}

float luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// A held button sinks a little: its parts move down by this share of its height (pixels capped).
Box2 sunk(Box2 b, float windowHeight) {
  const float dy = std::min(b.size().y * 0.05f, windowHeight * 0.004f);
  b.min.y += dy;
  b.max.y += dy;
  return b;
}

// Texts this small (a share of the window height) read better in the regular weight.
constexpr float kBoldFrom = 0.02f;

}  // namespace

Color pressedColor(Color c) { return {c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, c.a}; }

Color dimmedColor(Color c) {
  const float l = luminance(c);
  const float k = 0.7f;  // toward grey
  return {c.r + (l - c.r) * k, c.g + (l - c.g) * k, c.b + (l - c.b) * k, c.a * 0.55f};
}

void UiPainter::paint(ImDrawList& list, const std::vector<UiDrawItem>& items, Vec2 windowSize) const {
  for (const UiDrawItem& item : items) {
    if (item.kind == UiDrawItem::Kind::Image)
      paintImage(list, item, windowSize);
    else
      paintText(list, item.runs, item.pressed ? sunk(item.window, windowSize.y) : item.window, item.fontSize,
                item.alignment, windowSize.y, item.pressed, item.dimmed);
  }
}

void UiPainter::paintImage(ImDrawList& list, const UiDrawItem& item, Vec2 windowSize) const {
  Box2 box = item.pressed ? sunk(item.window, windowSize.y) : item.window;
  Color c = item.color;
  if (item.dimmed) c = dimmedColor(c);
  if (item.pressed) c = pressedColor(c);
  if (!item.icon.empty()) {
    IconStyle style;
    style.min = box.min;
    style.max = box.max;
    style.tint = c;
    style.font = fonts_.pick(FontWeight::Bold, box.size().y * 0.6f);
    style.shapes = &shapes_;
    if (item.iconShapes) drawIcon(list, *item.iconShapes, style);
    return;
  }
  const Vec2 size = box.size();
  if (size.x <= 0 || size.y <= 0) return;
  // Rects that reach two window edges (backdrops, blockers, bars) stay square; smaller
  // panels and buttons get round corners and a soft drop shadow.
  const float edge = 1.0f;
  const int touching = int(box.min.x <= edge) + int(box.min.y <= edge) + int(box.max.x >= windowSize.x - edge) +
                       int(box.max.y >= windowSize.y - edge);
  const float rounding = touching >= 2 ? 0.0f : std::min(std::min(size.x, size.y) * 0.22f, windowSize.y * 0.014f);
  if (rounding > 0 && c.a > 0.6f && !item.pressed) {
    const float drop = std::min(size.y * 0.06f, windowSize.y * 0.005f);
    shapes_.addRoundedRect(list, Vec2(box.min.x, box.min.y + drop), Vec2(box.max.x, box.max.y + drop),
                           toU32({0.0f, 0.0f, 0.0f, 0.20f * c.a}), rounding);
  }
  shapes_.addRoundedRect(list, box.min, box.max, toU32(c), rounding);
}

void UiPainter::paintText(ImDrawList& list, const std::vector<TextRun>& runs, Box2 box, float fontSize,
                          TextAlignment alignment, float windowHeight, bool pressed, bool dimmed,
                          bool outlined) const {
  if (fontSize < 1.0f || runs.empty()) return;
  const FontWeight weight = fontSize >= windowHeight * kBoldFrom ? FontWeight::Bold : FontWeight::Regular;
  ImFont* font = fonts_.pick(weight, fontSize);
  if (!font) return;
  auto measure = [&](std::string_view s) {
    return font->CalcTextSizeA(fontSize, 1e9f, 0.0f, s.data(), s.data() + s.size()).x;
  };
  const TextBlock block = layoutText(runs, box.size(), fontSize, alignment, measure);
  const float shadowOffset = std::max(1.0f, fontSize * 0.06f);
  for (const PlacedLine& line : block.lines) {
    for (const PlacedRun& run : line.runs) {
      Color c = run.color;
      if (dimmed) c = dimmedColor(c);
      if (pressed) c = pressedColor(c);
      const ImVec2 at(box.min.x + run.x, box.min.y + line.y);
      const char* b = run.text.data();
      const char* e = b + run.text.size();
      // Light text gets a soft shadow so it reads over a bright world; a text standing in the
      // world also gets a thin dark rim, as it may fall on a white machine or a yellow mat.
      if (luminance(c) > 0.6f) {
        const ImU32 dark = toU32({0.05f, 0.08f, 0.12f, 0.35f * c.a});
        list.AddText(font, fontSize, ImVec2(at.x, at.y + shadowOffset), dark, b, e);
        if (outlined) {
          const ImU32 rim = toU32({0.05f, 0.08f, 0.12f, 0.6f * c.a});
          for (const ImVec2 d : {ImVec2(-1, 0), ImVec2(1, 0), ImVec2(0, -1), ImVec2(0, 1)})
            list.AddText(font, fontSize, ImVec2(at.x + d.x, at.y + d.y), rim, b, e);
        }
      }
      list.AddText(font, fontSize, at, toU32(c), b, e);
    }
  }
}

void UiPainter::paintLabel(ImDrawList& list, const ScreenLabel& l, Vec2 windowSize) const {
  const float width = windowSize.x;  // wide enough that a label never wraps
  Box2 box{l.centre - Vec2(width * 0.5f, l.pixelHeight * 0.5f), l.centre + Vec2(width * 0.5f, l.pixelHeight * 0.5f)};
  paintText(list, l.runs, box, l.pixelHeight, TextAlignment{}, windowSize.y, false, false, true);
}

}  // namespace eng::render
