#include "platform/ui/ui_image.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {
constexpr std::array<std::string_view, 7> kIcons{"money", "bitcoin", "diamond", "ether",
                                                 "joystick_bg", "joystick_knob", "circle"};
}

std::span<const std::string_view> uiIconNames() { return kIcons; }

bool isUiIconName(std::string_view name) {
  return name.empty() || std::find(kIcons.begin(), kIcons.end(), name) != kIcons.end();
}

}  // namespace eng
