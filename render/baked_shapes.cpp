#include "render/baked_shapes.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "render/ui_solid_fill.h"

namespace eng::render {

namespace {
ImVec2 v(Vec2 p) { return ImVec2(p.x, p.y); }
}  // namespace

void BakedShapes::reserve(ImFontAtlas& atlas) {
  for (size_t i = 0; i < kSizes.size(); ++i) {
    discs_[i] = Disc{};
    discs_[i].rect = atlas.AddCustomRectRegular(kSizes[i] + 2 * kPad, kSizes[i] + 2 * kPad);
  }
  baked_ = false;
}

void BakedShapes::bake(ImFontAtlas& atlas) {
  baked_ = false;
  if (!atlas.TexPixelsAlpha8 && !atlas.TexPixelsRGBA32) return;
  const Vec2 uvScale(atlas.TexUvScale.x, atlas.TexUvScale.y);
  for (size_t i = 0; i < kSizes.size(); ++i) {
    Disc& d = discs_[i];
    d.packed = false;
    if (d.rect < 0) continue;
    // A small atlas may have no room for the biggest discs; the others still serve.
    const ImFontAtlasCustomRect& r = *atlas.GetCustomRectByIndex(d.rect);
    if (!r.IsPacked()) continue;
    const int n = kSizes[i];
    const int side = n + 2 * kPad;
    const float centre = float(side) * 0.5f, radius = float(n) * 0.5f;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        // Coverage ramps over one texel across the edge, as ImGui's own fringe does.
        const float dist = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre);
        const float coverage = std::clamp(radius - dist + 0.5f, 0.0f, 1.0f);
        const auto alpha = static_cast<unsigned char>(std::lround(coverage * 255.0f));
        const size_t at = size_t(r.Y + y) * size_t(atlas.TexWidth) + size_t(r.X + x);
        if (atlas.TexPixelsAlpha8) atlas.TexPixelsAlpha8[at] = alpha;
        if (atlas.TexPixelsRGBA32) atlas.TexPixelsRGBA32[at] = IM_COL32(255, 255, 255, alpha);
      }
    }
    d.uvMin = Vec2(float(r.X + kPad), float(r.Y + kPad)) * uvScale;
    d.uvMax = Vec2(float(r.X + kPad + n), float(r.Y + kPad + n)) * uvScale;
    d.uvPad = Vec2(float(kPad), float(kPad)) * uvScale;
    d.size = n;
    d.packed = true;
    baked_ = true;
  }
}

const BakedShapes::Disc& BakedShapes::discFor(float diameterPixels) const {
  const Disc* largest = nullptr;
  for (size_t i = 0; i < kSizes.size(); ++i) {
    if (!discs_[i].packed) continue;
    if (float(kSizes[i]) >= diameterPixels) return discs_[i];
    largest = &discs_[i];
  }
  return *largest;  // baked_ holds: at least one is packed
}

void BakedShapes::addDisc(ImDrawList& list, Vec2 centre, float radius, unsigned color) const {
  if (radius < 0.5f) return;
  if (!baked_) {
    list.AddCircleFilled(v(centre), radius, color);
    return;
  }
  const Disc& d = discFor(2.0f * radius);
  const Vec2 texels = (d.uvMax - d.uvMin);
  // The clear padding goes on the screen too, scaled like the disc.
  const Vec2 pad = Vec2(2.0f * radius) * d.uvPad / texels;
  // A texel is full white inside radius - 0.5 (texels), and a filtered lookup reads the
  // 2×2 texels around it, all within 1.5 texels: inside radius - 2 every lookup is white.
  const float texel = 2.0f * radius / float(d.size);
  const float inside = radius - 2.0f * texel;
  if (inside >= kMinSolidRadius) {
    addRingAndInside(list, d, centre, radius, inside, pad, color);
    return;
  }
  list.PrimReserve(6, 4);
  list.PrimRectUV(v(centre - Vec2(radius) - pad), v(centre + Vec2(radius) + pad), v(d.uvMin - d.uvPad),
                  v(d.uvMax + d.uvPad), color);
}

void BakedShapes::addRingAndInside(ImDrawList& list, const Disc& d, Vec2 centre, float radius, float insideRadius,
                                   Vec2 pad, unsigned color) const {
  // The quad cut along the square inside the circle of `insideRadius`: a band above, one
  // below, one on each side, all textured, and the square in solid fill. Edges along the
  // pixel grid cost a rasteriser least, and the pieces tile the quad, each pixel once.
  const Vec2 half = Vec2(radius) + pad, quadMin = centre - half, quadMax = centre + half;
  const Vec2 uvMin = d.uvMin - d.uvPad, uvMax = d.uvMax + d.uvPad;
  const Vec2 uvPerPixel = (uvMax - uvMin) / (2.0f * half);
  const Vec2 inMin = centre - Vec2(insideRadius * 0.70710677f), inMax = centre + Vec2(insideRadius * 0.70710677f);
  auto rect = [&](Vec2 a, Vec2 b) {
    list.PrimReserve(6, 4);
    list.PrimRectUV(v(a), v(b), v(uvMin + (a - quadMin) * uvPerPixel), v(uvMin + (b - quadMin) * uvPerPixel), color);
  };
  rect(quadMin, Vec2(quadMax.x, inMin.y));
  rect(Vec2(quadMin.x, inMin.y), Vec2(inMin.x, inMax.y));
  rect(Vec2(inMax.x, inMin.y), Vec2(quadMax.x, inMax.y));
  rect(Vec2(quadMin.x, inMax.y), quadMax);
  const SolidFillScope solid(list);
  list.PrimReserve(6, 4);
  list.PrimRect(v(inMin), v(inMax), color);
}

void BakedShapes::addRoundedRect(ImDrawList& list, Vec2 min, Vec2 max, unsigned color, float rounding) const {
  const Vec2 size = max - min;
  if (size.x <= 0 || size.y <= 0) return;
  const float r = std::clamp(rounding, 0.0f, std::min(size.x, size.y) * 0.5f);
  if (r < 0.5f || !baked_) {
    list.AddRectFilled(v(min), v(max), color, r < 0.5f ? 0.0f : r);
    return;
  }
  // A quarter disc in each corner and three plain bands between; they tile the box
  // edge to edge, so a translucent colour is laid on each pixel once.
  const Disc& d = discFor(2.0f * r);
  const Vec2 uvMid = (d.uvMin + d.uvMax) * 0.5f;
  auto corner = [&](Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB) {
    list.PrimReserve(6, 4);
    list.PrimRectUV(v(a), v(b), v(uvA), v(uvB), color);
  };
  corner(min, min + Vec2(r), d.uvMin, uvMid);
  corner(Vec2(max.x - r, min.y), Vec2(max.x, min.y + r), Vec2(uvMid.x, d.uvMin.y), Vec2(d.uvMax.x, uvMid.y));
  corner(Vec2(min.x, max.y - r), Vec2(min.x + r, max.y), Vec2(d.uvMin.x, uvMid.y), Vec2(uvMid.x, d.uvMax.y));
  corner(max - Vec2(r), max, uvMid, d.uvMax);
  // The bands are wholly inside: solid fill.
  const SolidFillScope solid(list);
  auto band = [&](Vec2 a, Vec2 b) {
    if (b.x - a.x <= 0 || b.y - a.y <= 0) return;
    list.PrimReserve(6, 4);
    list.PrimRect(v(a), v(b), color);
  };
  band(Vec2(min.x + r, min.y), Vec2(max.x - r, min.y + r));
  band(Vec2(min.x, min.y + r), Vec2(max.x, max.y - r));
  band(Vec2(min.x + r, max.y - r), Vec2(max.x - r, max.y));
}

}  // namespace eng::render
