#pragma once
#include <string_view>

namespace eng {
class Scene;
}

namespace app {

// The Escape (or Android back) key: a tap on the settings button, or, while the settings
// panel is open, on its close button. It taps only a button a finger could tap right now:
// shown, interactable and not covered at its centre, bound to "SettingsOpen" (first) or
// "SettingsClose" of the object tagged "GameController". When a screen covers both (the
// consent screen, loading, the house menu) nothing happens. Returns the method tapped,
// or an empty view.
std::string_view pressSettingsKey(eng::Scene& scene);

}  // namespace app
