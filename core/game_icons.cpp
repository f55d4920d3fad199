#include "core/game_icons.h"

#include <utility>

#include "platform/ui/ui_icon.h"

namespace game {

namespace {

using eng::Color;
using eng::UiIcon;
using eng::UiIconShape;
using eng::Vec2;
using Kind = eng::UiIconShape::Kind;

Color rgb(float r, float g, float b, float a = 1.0f) { return Color{r, g, b, a}; }

UiIconShape rect(Vec2 min, Vec2 max, Color c, float rounding) {
  UiIconShape s;
  s.kind = Kind::Rect;
  s.points = {min, max};
  s.color = c;
  s.rounding = rounding;
  return s;
}

UiIconShape disc(Vec2 centre, float radius, Color c, int segments) {
  UiIconShape s;
  s.kind = Kind::Disc;
  s.points = {centre};
  s.radius = radius;
  s.color = c;
  s.segments = segments;
  return s;
}

UiIconShape ring(Vec2 centre, float radius, Color c, int segments, float width, float minWidthPixels) {
  UiIconShape s = disc(centre, radius, c, segments);
  s.kind = Kind::Ring;
  s.width = width;
  s.minWidthPixels = minWidthPixels;
  return s;
}

UiIconShape polygon(std::vector<Vec2> points, Color c) {
  UiIconShape s;
  s.kind = Kind::Polygon;
  s.points = std::move(points);
  s.color = c;
  return s;
}

UiIconShape stroke(Kind kind, std::vector<Vec2> points, Color c, float width, float minWidthPixels) {
  UiIconShape s;
  s.kind = kind;
  s.points = std::move(points);
  s.color = c;
  s.width = width;
  s.minWidthPixels = minWidthPixels;
  return s;
}

UiIconShape text(Vec2 centre, float height, const char* glyphs, Color c) {
  UiIconShape s;
  s.kind = Kind::Text;
  s.points = {centre};
  s.height = height;
  s.text = glyphs;
  s.color = c;
  return s;
}

// A bank note: dark edge, light face, an oval with the dollar sign, a dot in each corner.
UiIcon money() {
  UiIcon icon{1.7f, {}};
  auto& s = icon.shapes;
  s.push_back(rect({0, 0}, {1, 1}, rgb(0.16f, 0.55f, 0.24f), 0.14f));
  s.push_back(rect({0.07f, 0.11f}, {0.93f, 0.89f}, rgb(0.36f, 0.80f, 0.38f), 0.14f * 0.6f));
  s.push_back(disc({0.5f, 0.5f}, 0.30f, rgb(0.22f, 0.64f, 0.28f), 24));
  s.push_back(text({0.5f, 0.5f}, 0.52f, "$", rgb(0.93f, 1.0f, 0.90f)));
  for (Vec2 k : {Vec2(0.17f, 0.27f), Vec2(0.83f, 0.27f), Vec2(0.17f, 0.73f), Vec2(0.83f, 0.73f)})
    s.push_back(disc(k, 0.07f, rgb(0.22f, 0.64f, 0.28f), 10));
  return icon;
}

// An orange coin with a highlight and the struck-through B.
UiIcon bitcoin() {
  UiIcon icon{1.0f, {}};
  auto& s = icon.shapes;
  s.push_back(disc({0.5f, 0.5f}, 0.5f, rgb(0.86f, 0.45f, 0.05f), 32));
  s.push_back(disc({0.5f, 0.5f}, 0.5f * 0.84f, rgb(0.98f, 0.62f, 0.12f), 32));
  s.push_back(disc({0.5f - 0.5f * 0.25f, 0.5f - 0.5f * 0.3f}, 0.5f * 0.28f, rgb(1.0f, 0.78f, 0.42f, 0.55f), 16));
  const Color ink = rgb(1.0f, 0.97f, 0.90f);
  s.push_back(text({0.5f, 0.5f}, 0.5f * 1.25f, "B", ink));
  // The two strokes through the B, above and below it.
  for (float dx : {-0.12f, 0.1f}) {
    const float x = 0.5f + 0.5f * dx;
    s.push_back(stroke(Kind::Line, {{x, 0.5f - 0.5f * 0.62f}, {x, 0.5f - 0.5f * 0.42f}}, ink, 0.5f * 0.08f, 1.0f));
    s.push_back(stroke(Kind::Line, {{x, 0.5f + 0.5f * 0.42f}, {x, 0.5f + 0.5f * 0.62f}}, ink, 0.5f * 0.08f, 1.0f));
  }
  return icon;
}

// A cut gem: the crown (top band) and the pavilion (the point), each split into lit and
// shaded facets, with a dark edge.
UiIcon diamond() {
  constexpr float kAspect = 1.15f;
  UiIcon icon{kAspect, {}};
  auto& s = icon.shapes;
  const Vec2 tl{0.25f, 0.12f}, tr{0.75f, 0.12f}, ml{0.02f, 0.40f}, mr{0.98f, 0.40f};
  const Vec2 tip{0.5f, 0.95f}, tm{0.5f, 0.12f};
  const Vec2 q1{0.30f, 0.40f}, q2{0.70f, 0.40f};
  s.push_back(polygon({tl, tm, q1, ml}, rgb(0.55f, 0.93f, 1.0f)));
  s.push_back(polygon({tm, q2, q1}, rgb(0.75f, 0.98f, 1.0f)));
  s.push_back(polygon({tm, tr, mr, q2}, rgb(0.30f, 0.80f, 0.95f)));
  s.push_back(polygon({ml, q1, tip}, rgb(0.25f, 0.75f, 0.92f)));
  s.push_back(polygon({q1, q2, tip}, rgb(0.45f, 0.88f, 1.0f)));
  s.push_back(polygon({q2, mr, tip}, rgb(0.12f, 0.58f, 0.82f)));
  const Color edge = rgb(0.08f, 0.45f, 0.66f);
  const float width = kAspect * 0.025f;  // a fortieth of the gem's width
  s.push_back(stroke(Kind::Outline, {tl, tr, mr, tip, ml}, edge, width, 1.0f));
  s.push_back(stroke(Kind::Line, {ml, mr}, edge, width * 0.7f, 0.7f));
  return icon;
}

// The ether mark: an upper pyramid of two lit halves over a darker base, a chevron below.
UiIcon ether() {
  UiIcon icon{0.62f, {}};
  auto& s = icon.shapes;
  const Vec2 top{0.5f, 0.0f}, left{0.0f, 0.52f}, right{1.0f, 0.52f}, mid{0.5f, 0.66f};
  const Vec2 lowL{0.0f, 0.60f}, lowR{1.0f, 0.60f}, low{0.5f, 1.0f}, lowMid{0.5f, 0.74f};
  const Vec2 centre{0.5f, 0.38f};
  s.push_back(polygon({top, left, centre}, rgb(0.70f, 0.52f, 0.98f)));
  s.push_back(polygon({top, centre, right}, rgb(0.52f, 0.33f, 0.88f)));
  s.push_back(polygon({left, mid, centre}, rgb(0.58f, 0.40f, 0.92f)));
  s.push_back(polygon({centre, mid, right}, rgb(0.40f, 0.24f, 0.76f)));
  s.push_back(polygon({lowL, lowMid, low}, rgb(0.66f, 0.48f, 0.96f)));
  s.push_back(polygon({lowMid, lowR, low}, rgb(0.46f, 0.28f, 0.82f)));
  return icon;
}

// The joystick's base: a soft disc with a clear rim.
UiIcon joystickBackground() {
  return UiIcon{1.0f,
                {disc({0.5f, 0.5f}, 0.5f, rgb(1, 1, 1, 0.28f), 48),
                 ring({0.5f, 0.5f}, 0.5f * 0.97f, rgb(1, 1, 1, 0.75f), 48, 0.5f * 0.05f, 1.5f)}};
}

// The joystick's knob: a drop shadow, a light cap and a slightly darker centre.
UiIcon joystickKnob() {
  return UiIcon{1.0f,
                {disc({0.5f, 0.5f + 0.5f * 0.08f}, 0.5f, rgb(0, 0, 0, 0.18f), 40),
                 disc({0.5f, 0.5f}, 0.5f, rgb(0.96f, 0.97f, 1.0f, 0.95f), 40),
                 disc({0.5f, 0.5f}, 0.5f * 0.72f, rgb(0.86f, 0.89f, 0.95f, 0.95f), 40)}};
}

UiIcon circle() { return UiIcon{1.0f, {disc({0.5f, 0.5f}, 0.5f, rgb(1, 1, 1), 40)}}; }

}  // namespace

void registerGameIcons(eng::TypeRegistry& registry) {
  eng::UiIconSet& icons = eng::uiIcons(registry);
  icons.add("money", money());
  icons.add("bitcoin", bitcoin());
  icons.add("diamond", diamond());
  icons.add("ether", ether());
  icons.add("joystick_bg", joystickBackground());
  icons.add("joystick_knob", joystickKnob());
  icons.add("circle", circle());
}

}  // namespace game
