#pragma once
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "render/gl_api.h"
#include "render/gl_flavor.h"

namespace eng::render {

// A linked program, or the compiler's or linker's log with the stage named.
using ShaderBuildResult = Result<GLuint>;

// Compiles one vertex and one fragment source, each after the flavor's prelude.
ShaderBuildResult buildShaderProgram(GlFlavor flavor, std::string_view vertexSource,
                                     std::string_view fragmentSource);

// Owns a linked program.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  explicit ShaderProgram(GLuint program) : program_(program) {}
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& o) noexcept : program_(o.program_) { o.program_ = 0; }
  ShaderProgram& operator=(ShaderProgram&& o) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  GLuint id() const { return program_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
};

}  // namespace eng::render
