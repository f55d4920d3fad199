#pragma once

namespace eng {

class TypeRegistry;

// Registers "Canvas", "UiRect", "UiImage", "UiText", "UiButton" and "TextLabel3D".
void registerUiTypes(TypeRegistry& registry);

}  // namespace eng
