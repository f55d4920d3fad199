#include "render/ui_icons.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace eng::render {

namespace {

struct Painter {
  ImDrawList& list;
  Color tint;
  ImFont* font;

  ImU32 col(float r, float g, float b, float a = 1.0f) const {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r * tint.r, g * tint.g, b * tint.b, a * tint.a));
  }
  void text(ImVec2 centre, float height, const char* s, ImU32 c) const {
    if (!font) return;
    const ImVec2 size = font->CalcTextSizeA(height, 1e9f, 0, s);
    list.AddText(font, height, ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), c, s);
  }
};

ImVec2 v(Vec2 p) { return ImVec2(p.x, p.y); }

// The largest box of the given aspect (width / height) centred in the style's box.
void fit(const IconStyle& s, float aspect, Vec2& min, Vec2& max) {
  const Vec2 size = s.max - s.min;
  Vec2 fitted = size;
  if (size.x > size.y * aspect)
    fitted.x = size.y * aspect;
  else
    fitted.y = size.x / aspect;
  const Vec2 c = (s.min + s.max) * 0.5f;
  min = c - fitted * 0.5f;
  max = c + fitted * 0.5f;
}

void money(Painter& p, const IconStyle& s) {
  Vec2 a, b;
  fit(s, 1.7f, a, b);
  const Vec2 size = b - a;
  const float r = size.y * 0.14f;
  p.list.AddRectFilled(v(a), v(b), p.col(0.16f, 0.55f, 0.24f), r);
  const Vec2 inset = size * Vec2(0.07f, 0.11f);
  p.list.AddRectFilled(v(a + inset), v(b - inset), p.col(0.36f, 0.80f, 0.38f), r * 0.6f);
  const ImVec2 c = v((a + b) * 0.5f);
  const float oval = size.y * 0.30f;
  p.list.AddCircleFilled(c, oval, p.col(0.22f, 0.64f, 0.28f), 24);
  p.text(c, size.y * 0.52f, "$", p.col(0.93f, 1.0f, 0.90f));
  // Corner dots, as printed on a note.
  const float d = size.y * 0.07f;
  for (Vec2 k : {Vec2(0.17f, 0.27f), Vec2(0.83f, 0.27f), Vec2(0.17f, 0.73f), Vec2(0.83f, 0.73f)})
    p.list.AddCircleFilled(v(a + size * k), d, p.col(0.22f, 0.64f, 0.28f), 10);
}

void bitcoin(Painter& p, const IconStyle& s) {
  Vec2 a, b;
  fit(s, 1.0f, a, b);
  const float r = (b.x - a.x) * 0.5f;
  const ImVec2 c = v((a + b) * 0.5f);
  p.list.AddCircleFilled(c, r, p.col(0.86f, 0.45f, 0.05f), 32);
  p.list.AddCircleFilled(c, r * 0.84f, p.col(0.98f, 0.62f, 0.12f), 32);
  p.list.AddCircleFilled(ImVec2(c.x - r * 0.25f, c.y - r * 0.3f), r * 0.28f, p.col(1.0f, 0.78f, 0.42f, 0.55f), 16);
  const ImU32 ink = p.col(1.0f, 0.97f, 0.90f);
  p.text(c, r * 1.25f, "B", ink);
  // The two strokes through the B.
  const float w = std::max(1.0f, r * 0.08f);
  for (float dx : {-0.12f, 0.1f}) {
    p.list.AddLine(ImVec2(c.x + r * dx, c.y - r * 0.62f), ImVec2(c.x + r * dx, c.y - r * 0.42f), ink, w);
    p.list.AddLine(ImVec2(c.x + r * dx, c.y + r * 0.42f), ImVec2(c.x + r * dx, c.y + r * 0.62f), ink, w);
  }
}

void diamond(Painter& p, const IconStyle& s) {
  Vec2 a, b;
  fit(s, 1.15f, a, b);
  const Vec2 size = b - a;
  auto at = [&](float x, float y) { return v(a + size * Vec2(x, y)); };
  // Crown (the top band) and pavilion (the point), each split into lit and shaded facets.
  const ImVec2 tl = at(0.25f, 0.12f), tr = at(0.75f, 0.12f), ml = at(0.02f, 0.40f), mr = at(0.98f, 0.40f);
  const ImVec2 tip = at(0.5f, 0.95f), tm = at(0.5f, 0.12f);
  const ImVec2 q1 = at(0.30f, 0.40f), q2 = at(0.70f, 0.40f);
  p.list.AddQuadFilled(tl, tm, q1, ml, p.col(0.55f, 0.93f, 1.0f));
  p.list.AddTriangleFilled(tm, q2, q1, p.col(0.75f, 0.98f, 1.0f));
  p.list.AddQuadFilled(tm, tr, mr, q2, p.col(0.30f, 0.80f, 0.95f));
  p.list.AddTriangleFilled(ml, q1, tip, p.col(0.25f, 0.75f, 0.92f));
  p.list.AddTriangleFilled(q1, q2, tip, p.col(0.45f, 0.88f, 1.0f));
  p.list.AddTriangleFilled(q2, mr, tip, p.col(0.12f, 0.58f, 0.82f));
  const float w = std::max(1.0f, size.x * 0.025f);
  const ImU32 edge = p.col(0.08f, 0.45f, 0.66f);
  const ImVec2 outline[] = {tl, tr, mr, tip, ml};
  p.list.AddPolyline(outline, 5, edge, ImDrawFlags_Closed, w);
  p.list.AddLine(ml, mr, edge, w * 0.7f);
}

void ether(Painter& p, const IconStyle& s) {
  Vec2 a, b;
  fit(s, 0.62f, a, b);
  const Vec2 size = b - a;
  auto at = [&](float x, float y) { return v(a + size * Vec2(x, y)); };
  const ImVec2 top = at(0.5f, 0.0f), left = at(0.0f, 0.52f), right = at(1.0f, 0.52f), mid = at(0.5f, 0.66f);
  const ImVec2 lowL = at(0.0f, 0.60f), lowR = at(1.0f, 0.60f), low = at(0.5f, 1.0f), lowMid = at(0.5f, 0.74f);
  const ImVec2 centre = at(0.5f, 0.38f);
  // Upper pyramid: two lit halves over a darker base.
  p.list.AddTriangleFilled(top, left, centre, p.col(0.70f, 0.52f, 0.98f));
  p.list.AddTriangleFilled(top, centre, right, p.col(0.52f, 0.33f, 0.88f));
  p.list.AddTriangleFilled(left, mid, centre, p.col(0.58f, 0.40f, 0.92f));
  p.list.AddTriangleFilled(centre, mid, right, p.col(0.40f, 0.24f, 0.76f));
  // Lower chevron.
  p.list.AddTriangleFilled(lowL, lowMid, low, p.col(0.66f, 0.48f, 0.96f));
  p.list.AddTriangleFilled(lowMid, lowR, low, p.col(0.46f, 0.28f, 0.82f));
}

void disc(Painter& p, const IconStyle& s, bool ring) {
  Vec2 a, b;
  fit(s, 1.0f, a, b);
  const float r = (b.x - a.x) * 0.5f;
  const ImVec2 c = v((a + b) * 0.5f);
  if (ring) {
    // The joystick's base: a soft disc with a clear rim.
    p.list.AddCircleFilled(c, r, p.col(1, 1, 1, 0.28f), 48);
    p.list.AddCircle(c, r * 0.97f, p.col(1, 1, 1, 0.75f), 48, std::max(1.5f, r * 0.05f));
  } else {
    p.list.AddCircleFilled(c, r, p.col(1, 1, 1), 40);
  }
}

void knob(Painter& p, const IconStyle& s) {
  Vec2 a, b;
  fit(s, 1.0f, a, b);
  const float r = (b.x - a.x) * 0.5f;
  const ImVec2 c = v((a + b) * 0.5f);
  p.list.AddCircleFilled(ImVec2(c.x, c.y + r * 0.08f), r, p.col(0, 0, 0, 0.18f), 40);
  p.list.AddCircleFilled(c, r, p.col(0.96f, 0.97f, 1.0f, 0.95f), 40);
  p.list.AddCircleFilled(c, r * 0.72f, p.col(0.86f, 0.89f, 0.95f, 0.95f), 40);
}

}  // namespace

bool drawIcon(ImDrawList& list, std::string_view name, const IconStyle& style) {
  Painter p{list, style.tint, style.font};
  if (name == "money") money(p, style);
  else if (name == "bitcoin") bitcoin(p, style);
  else if (name == "diamond") diamond(p, style);
  else if (name == "ether") ether(p, style);
  else if (name == "joystick_bg") disc(p, style, true);
  else if (name == "joystick_knob") knob(p, style);
  else if (name == "circle") disc(p, style, false);
  else return false;
  return true;
}

}  // namespace eng::render
