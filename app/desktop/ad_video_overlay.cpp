/*
 * Draws the simulated network's video and lets the player close it. The overlay keeps no state of
 * its own: each call asks the network what is playing, so the picture and the touch handling
 * follow the same video. Sizes are derived from the window on every call, which lets a resize take
 * effect at once.
 */
#include "app/desktop/ad_video_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/services/simulated_ad_network.h"

namespace app {

namespace {

constexpr eng::Color kScreen{0.05f, 0.06f, 0.09f, 1};
constexpr eng::Color kText{1, 1, 1, 1};
constexpr eng::Color kDimText{0.75f, 0.78f, 0.85f, 1};
constexpr eng::Color kBarBack{1, 1, 1, 0.18f};
constexpr eng::Color kBarFill{0.25f, 0.78f, 0.35f, 1};
constexpr eng::Color kClose{1, 1, 1, 0.22f};

eng::UiDrawItem rect(eng::Box2 box, eng::Color color) {
  eng::UiDrawItem it;
  it.kind = eng::UiDrawItem::Kind::Image;
  it.window = box;
  it.color = color;
  return it;
}

eng::UiDrawItem text(eng::Box2 box, std::string s, float size, eng::Color color) {
  eng::UiDrawItem it;
  it.kind = eng::UiDrawItem::Kind::Text;
  it.window = box;
  it.runs = {{std::move(s), color}};
  it.fontSize = size;
  return it;
}

// A box of `w` × `h` centred on x = `cx`, with its top at `top`.
eng::Box2 boxAt(float cx, float top, float w, float h) { return {{cx - w / 2, top}, {cx + w / 2, top + h}}; }

}  // namespace

bool AdVideoOverlay::showing() const { return network_.playing().has_value(); }

eng::Box2 AdVideoOverlay::closeButton(eng::Vec2 window) {
  // In a 1080 × 1920 window the side is 129.6 and the margin 45.36, so the button spans x from
  // 905.04 to 1034.64. The 48-pixel floor applies once the shorter side is under 400.
  const float side = std::max(48.0f, std::min(window.x, window.y) * 0.12f);
  const float margin = side * 0.35f;
  return {{window.x - margin - side, margin}, {window.x - margin, margin + side}};
}

std::vector<eng::UiDrawItem> AdVideoOverlay::items(eng::Vec2 window) const {
  const auto video = network_.playing();
  if (!video) return {};
  // Text and bar heights scale with the shorter side: at 720 pixels the unit is 2/3, and the 130
  // countdown text becomes about 87.
  const float unit = std::min(window.x, window.y) / 1080.0f;  // the reference width
  const float cx = window.x / 2;
  std::vector<eng::UiDrawItem> out;
  out.push_back(rect({{0, 0}, window}, kScreen));

  out.push_back(text(boxAt(cx, window.y * 0.22f, window.x, 110 * unit), "Rewarded video", 80 * unit, kDimText));
  // Elapsed time may run past the length, so the remainder stops at zero. Rounding up then shows
  // 4.2 seconds left as 5.
  const double left = std::max(0.0, video->length - video->elapsed);
  const std::string countdown =
      video->finished ? "Reward earned!" : "Reward in " + std::to_string(int(std::ceil(left))) + " s";
  out.push_back(text(boxAt(cx, window.y * 0.42f, window.x, 180 * unit), countdown, 130 * unit, kText));
  const char* hint = video->finished ? "Close the video to take it" : "Closing now gives the reward up";
  out.push_back(text(boxAt(cx, window.y * 0.55f, window.x, 80 * unit), hint, 50 * unit, kDimText));

  const eng::Box2 bar = boxAt(cx, window.y * 0.8f, window.x * 0.8f, 36 * unit);
  out.push_back(rect(bar, kBarBack));
  // A video of no length counts as complete, which also avoids dividing by zero. With 4 of 10
  // seconds elapsed in a 1080-wide window, the 864-wide bar is filled from 108 to 453.6.
  const double share = video->length > 0 ? std::clamp(video->elapsed / video->length, 0.0, 1.0) : 1.0;
  eng::Box2 fill = bar;
  fill.max.x = bar.min.x + float(share) * bar.size().x;
  // At zero progress the fill has no width and is left out.
  if (fill.max.x > fill.min.x) out.push_back(rect(fill, kBarFill));

  // Uses the same rectangle that pointerDown tests, so the drawn button and its touch area stay
  // together.
  const eng::Box2 close = closeButton(window);
  out.push_back(rect(close, kClose));
  out.push_back(text(close, "X", close.size().y * 0.6f, kText));
  return out;
}

void AdVideoOverlay::pointerDown(eng::Vec2 pixel, eng::Vec2 window) {
  if (showing() && closeButton(window).contains(pixel)) network_.closeVideo();
}

}  // namespace app
