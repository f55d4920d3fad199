#pragma once
#include "platform/base/math.h"

namespace eng {
class UiSystem;
}

namespace protocol {

// The protocol's screen: pixels of the reference resolution.
inline constexpr float kScreenWidth = 1080;
inline constexpr float kScreenHeight = 1920;

// A point of the protocol's screen (pixels of the reference resolution 1080×1920, origin
// at the bottom left, y up) as the UI system takes it (window pixels, origin at the top
// left, y down), through the first canvas, which fits the reference screen to the window.
eng::Vec2 screenToWindow(eng::UiSystem& ui, eng::Vec2 screen);

}  // namespace protocol
