/*
 * Compiles and links shader pairs and manages the lifetime of the resulting GL program.
 * buildShaderProgram returns a bare program name that the caller must own, normally by wrapping it
 * in a ShaderProgram; on failure it deletes what it made and returns the GL log.
 */
#include "render/shader_program.h"

#include <vector>

namespace eng::render {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing null, so 1 also means an empty log.
  if (length <= 1) return {};
  std::vector<char> text(static_cast<size_t>(length));
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

// Returns 0 and fills `error` on failure. The lengths are passed explicitly because a string_view
// need not end in a null.
GLuint compile(GLenum stage, const std::string& prelude, std::string_view body, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* parts[] = {prelude.c_str(), body.data()};
  const GLint lengths[] = {GLint(prelude.size()), GLint(body.size())};
  glShaderSource(shader, 2, parts, lengths);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderBuildResult buildShaderProgram(GlFlavor flavor, std::string_view vertexSource,
                                     std::string_view fragmentSource) {
  const std::string prelude = shaderPrelude(flavor);
  std::string error;
  GLuint vs = compile(GL_VERTEX_SHADER, prelude, vertexSource, error);
  if (!vs) return fail(std::move(error));
  GLuint fs = compile(GL_FRAGMENT_SHADER, prelude, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return fail(std::move(error));
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them once the program is gone.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = "link: " + infoLog(program, true);
    glDeleteProgram(program);
    return fail(std::move(log));
  }
  return program;
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

// Frees the program held so far and empties the source, so that one program is never deleted
// twice. Without the self-check, a self-move would delete the program it should keep.
ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  if (this != &o) {
    if (program_) glDeleteProgram(program_);
    program_ = o.program_;
    o.program_ = 0;
  }
  return *this;
}

}  // namespace eng::render
