/*
 * Builds GLSL programs from vertex and fragment source and sends uniform values to them. A build
 * compiles both stages and links them; a failure puts the driver's log in the error text and
 * leaves no new program behind. The setters name no program: they write to whichever one is in
 * use, so the right program must be made current before they are called.
 */
#include "platform/render/shader.h"

#include <string>

namespace engine::render {
namespace {

GLuint compile(GLenum stage, const char* source, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) {
    return shader;
  }
  // The reported length counts the terminating null, so the buffer fits the whole message; with no
  // log the length is 0 and the buffer still gets one byte.
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  log.assign(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

Shader::~Shader() {
  if (program_ != 0) {
    glDeleteProgram(program_);
  }
}

bool Shader::build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                   std::string& error) {
  std::string log;
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, log);
  if (vertex == 0) {
    error = "the " + std::string(name) + " vertex shader does not compile: " + log;
    return false;
  }
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (fragment == 0) {
    glDeleteShader(vertex);
    error = "the " + std::string(name) + " fragment shader does not compile: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // The linked program holds its own executable, so the stage objects have done their work; GL
  // puts off freeing them while they stay attached.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) {
    return true;
  }
  GLint length = 0;
  glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
  log.assign(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program_, length, nullptr, log.data());
  glDeleteProgram(program_);
  program_ = 0;
  error = "the " + std::string(name) + " shader does not link: " + log;
  return false;
}

// Gives -1 for a name that is not an active uniform, such as one the linker dropped as unused; GL
// silently ignores values set at that location.
GLint Shader::uniform(const char* name) const {
  return glGetUniformLocation(program_, name);
}

void Shader::set(GLint location, const Matrix4x4& matrix) {
  glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m.data());
}

void Shader::set(GLint location, Color color) {
  glUniform4f(location, color.r, color.g, color.b, color.a);
}

void Shader::set(GLint location, Vector3 value) {
  glUniform3f(location, value.x, value.y, value.z);
}

void Shader::set(GLint location, Vector2 value) {
  glUniform2f(location, value.x, value.y);
}

void Shader::set(GLint location, float value) {
  glUniform1f(location, value);
}

void Shader::set(GLint location, int value) {
  glUniform1i(location, value);
}

}  // namespace engine::render
