#pragma once

namespace eng {
class Scene;
}

namespace app {

// The Escape (or Android back) key: calls "SettingsOpen" on the first component of the
// object tagged "GameController" that has it, through the type registry's method table.
// False when the scene has no such object or method (nothing happens then).
bool openSettingsPanel(eng::Scene& scene);

}  // namespace app
