#pragma once
#include <string>
#include <string_view>

namespace eng::render {

// The current context's GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
std::string glRendererName();

// Mesa's llvmpipe and softpipe, SwiftShader and the like: every pixel costs CPU time,
// so multisampling (which doubles a frame there) is off unless asked for.
bool isSoftwareRasteriser(std::string_view rendererName);

}  // namespace eng::render
