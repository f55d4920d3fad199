#pragma once
#include <string>

namespace eng::render {

// Which kind of context the window was created with.
enum class GlFlavor { Desktop, Es };

// The first lines of every shader: the version line and, on ES, default precisions.
std::string shaderPrelude(GlFlavor flavor);

}  // namespace eng::render
