/*
 * Turns a text such as "ground@0,0.6,1,1=green>=0.4" into a check and measures it on a picture.
 * parseRegionCheck splits the text and leaves the colour to parseColourTest; measureShare then
 * asks matches about each pixel of the region, and passes holds the share against the bound. Named
 * colours are judged by hue, saturation and value, exact ones channel by channel. One table of
 * names serves parsing, matching and the listing from colourNames. differingShare stands apart and
 * compares two pictures directly.
 */
#include "app/tools/png_regions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app::tools {

namespace {

struct Hsv {
  float h;  // degrees
  float s;  // 0..1
  float v;  // 0..1
};

// The largest channel picks the hue's sector, the other two the place in it. (0, 128, 255) has
// blue largest, so h = 60 * (-0.502 + 4), about 210, with s and v both 1: "blue" in the table
// below.
Hsv toHsv(const uint8_t* p) {
  const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  float h = 0;
  // A grey has no hue and would divide by zero here; it keeps 0.
  if (d > 1e-6f) {
    if (mx == r)
      h = 60.0f * std::fmod((g - b) / d, 6.0f);
    else if (mx == g)
      h = 60.0f * ((b - r) / d + 2.0f);
    else
      h = 60.0f * ((r - g) / d + 4.0f);
  }
  // fmod keeps the sign of its dividend, so a red with more blue than green comes out negative:
  // (255, 0, 128) gives about -30, which becomes 330.
  if (h < 0) h += 360.0f;
  return {h, mx > 0 ? d / mx : 0.0f, mx};
}

struct Named {
  std::string_view name;
  bool (*test)(const Hsv&);
};

// The ranges overlap and leave gaps: hue 190, s 0.5, v 0.8 is both "sky" and "cyan", while pure
// red is none of them. Shares of different colours therefore need not add up to 1.
const Named kNamed[] = {
    {"green", [](const Hsv& c) { return c.h >= 70 && c.h <= 160 && c.s >= 0.3f && c.v >= 0.25f; }},
    {"sky", [](const Hsv& c) { return c.h >= 185 && c.h <= 225 && c.s >= 0.12f && c.s <= 0.6f && c.v >= 0.7f; }},
    {"blue", [](const Hsv& c) { return c.h >= 200 && c.h <= 240 && c.s >= 0.6f && c.v >= 0.3f; }},
    {"orange", [](const Hsv& c) { return c.h >= 18 && c.h <= 48 && c.s >= 0.6f && c.v >= 0.55f; }},
    {"cyan", [](const Hsv& c) { return c.h >= 170 && c.h <= 200 && c.s >= 0.35f && c.v >= 0.6f; }},
    {"purple", [](const Hsv& c) { return c.h >= 250 && c.h <= 300 && c.s >= 0.3f && c.v >= 0.35f; }},
    {"white", [](const Hsv& c) { return c.s <= 0.12f && c.v >= 0.85f; }},
    {"grey", [](const Hsv& c) { return c.s <= 0.15f && c.v >= 0.3f && c.v < 0.85f; }},
    {"dark", [](const Hsv& c) { return c.v < 0.3f; }},
};

bool parseFloat(std::string_view s, float& out) {
  // from_chars for float is in libstdc++ 11+; strtof keeps it portable.
  std::string copy(s);
  char* end = nullptr;
  out = std::strtof(copy.c_str(), &end);
  // The whole text must be used, so "0.5x" is refused. Empty text needs its own test, since there
  // `end` equals the end as well.
  return !copy.empty() && end == copy.c_str() + copy.size();
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const std::vector<std::string_view>& colourNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (auto& k : kNamed) n.push_back(k.name);
    return n;
  }();
  return names;
}

std::optional<ColourTest> parseColourTest(std::string_view text) {
  ColourTest t;
  t.name = std::string(text);
  if (!text.empty() && text[0] == '#') {
    const size_t tilde = text.find('~');
    // For "#FF8000~12" the tilde is at 7, so six digits are taken; without one, everything after
    // '#'.
    const std::string_view hex = text.substr(1, tilde == std::string_view::npos ? std::string_view::npos : tilde - 1);
    if (hex.size() != 6) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
      const int hi = hexDigit(hex[size_t(i) * 2]), lo = hexDigit(hex[size_t(i) * 2 + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      t.rgb[i] = uint8_t(hi * 16 + lo);
    }
    t.exact = true;
    t.tolerance = 0;
    if (tilde != std::string_view::npos) {
      const std::string_view tol = text.substr(tilde + 1);
      auto [p, ec] = std::from_chars(tol.data(), tol.data() + tol.size(), t.tolerance);
      if (ec != std::errc() || p != tol.data() + tol.size() || t.tolerance < 0 || t.tolerance > 255) return std::nullopt;
    }
    return t;
  }
  for (auto& k : kNamed)
    if (k.name == text) return t;
  return std::nullopt;
}

bool matches(const ColourTest& test, const uint8_t* rgb) {
  if (test.exact) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(int(rgb[i]) - int(test.rgb[i])) > test.tolerance) return false;
    return true;
  }
  const Hsv c = toHsv(rgb);
  for (auto& k : kNamed)
    if (k.name == test.name) return k.test(c);
  return false;
}

ParsedCheck parseRegionCheck(std::string_view text) {
  // '=' is sought only after '@', so a label may contain '=' but not '@'.
  const size_t at = text.find('@'), eq = text.find('=', at == std::string_view::npos ? 0 : at);
  if (at == std::string_view::npos || eq == std::string_view::npos) {
    return eng::fail("expected label@x0,y0,x1,y1=colour>=share: " + std::string(text));
  }
  RegionCheck c;
  c.label = std::string(text.substr(0, at));
  const std::string_view box = text.substr(at + 1, eq - at - 1);
  float v[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // The fourth number takes all that is left, so a fifth leaves a comma in it and parseFloat
    // refuses it.
    const size_t comma = i < 3 ? box.find(',', start) : box.size();
    if (comma == std::string_view::npos || !parseFloat(box.substr(start, comma - start), v[i]) || v[i] < 0 ||
        v[i] > 1) {
      return eng::fail("region must be four fractions 0..1: " + std::string(box));
    }
    start = comma + 1;
  }
  c.x0 = v[0], c.y0 = v[1], c.x1 = v[2], c.y1 = v[3];
  if (c.x1 <= c.x0 || c.y1 <= c.y0) {
    return eng::fail("empty region: " + std::string(box));
  }
  const std::string_view rest = text.substr(eq + 1);
  size_t op = rest.find(">=");
  c.atLeast = true;
  if (op == std::string_view::npos) {
    op = rest.find("<=");
    c.atLeast = false;
  }
  if (op == std::string_view::npos) {
    return eng::fail("expected >= or <= and a share: " + std::string(rest));
  }
  auto colour = parseColourTest(rest.substr(0, op));
  if (!colour) {
    return eng::fail("unknown colour: " + std::string(rest.substr(0, op)));
  }
  c.colour = *colour;
  if (!parseFloat(rest.substr(op + 2), c.share) || c.share < 0 || c.share > 1) {
    return eng::fail("share must be 0..1: " + std::string(rest.substr(op + 2)));
  }
  return c;
}

float measureShare(const Picture& picture, const RegionCheck& check) {
  // Rounded outwards, so partly covered pixels count: 0.25 to 0.5 of a width of 10 gives x0 = 2
  // and x1 = 5, columns 2 to 4.
  const int x0 = int(std::floor(check.x0 * float(picture.width))), x1 = int(std::ceil(check.x1 * float(picture.width)));
  const int y0 = int(std::floor(check.y0 * float(picture.height))),
            y1 = int(std::ceil(check.y1 * float(picture.height)));
  size_t hits = 0, total = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, picture.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, picture.width); ++x) {
      ++total;
      if (matches(check.colour, &picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4])) ++hits;
    }
  return total ? float(hits) / float(total) : 0.0f;
}

bool passes(const RegionCheck& check, float share) { return check.atLeast ? share >= check.share : share <= check.share; }

float differingShare(const Picture& a, const Picture& b, int tolerance) {
  // Equal buffer sizes are required too, as one index walks both.
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return 1.0f;
  const size_t n = size_t(a.width) * size_t(a.height);
  if (n == 0) return 0.0f;
  size_t differ = 0;
  // A pixel counts once, at its first channel beyond the tolerance; alpha is not compared.
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k)
      if (std::abs(int(a.rgba[i * 4 + size_t(k)]) - int(b.rgba[i * 4 + size_t(k)])) > tolerance) {
        ++differ;
        break;
      }
  return float(differ) / float(n);
}

}  // namespace app::tools
