/*
 * Picks the GLSL header that lets one shader body compile on either context.
 */
#include "render/gl_flavor.h"

namespace eng::render {

std::string shaderPrelude(GlFlavor flavor) {
  if (flavor == GlFlavor::Es) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

}  // namespace eng::render
