#include "render/gl_errors.h"

#include <cstdio>

#include "render/gl_api.h"

namespace eng::render {

std::string takeGlErrors() {
  std::string out;
  // A lost context can report errors forever: a few are enough to tell.
  for (int i = 0; i < 16; ++i) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    char code[16];
    std::snprintf(code, sizeof code, "%s0x%04x", out.empty() ? "" : " ", unsigned(e));
    out += code;
  }
  return out;
}

}  // namespace eng::render
