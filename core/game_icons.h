#pragma once

namespace eng {
class TypeRegistry;
}

namespace game {

// The game's icons (the wallets' currencies, the joystick, the settings dot), drawn by
// the renderer from their shapes and named by images in the scene files.
void registerGameIcons(eng::TypeRegistry& registry);

}  // namespace game
