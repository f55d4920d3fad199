/*
 * Reads the driver's renderer name and matches it, ignoring case, against known CPU rasterisers.
 */
#include "render/gl_info.h"

#include <algorithm>
#include <cctype>

#include "render/gl_api.h"

namespace eng::render {

std::string glRendererName() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString gives null when no context is current, and a std::string must not be built from
  // null.
  return name ? name : "";
}

bool isSoftwareRasteriser(std::string_view rendererName) {
  std::string lower(rendererName);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace eng::render
