#pragma once

#include <string>
#include <string_view>

#include "platform/engine/math/matrix.h"
#include "platform/engine/math/vector.h"
#include "platform/render/gl.h"

namespace engine::render {

// A linked GLSL program. Uniform locations are looked up once, when the program is made.
class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // False with `error` set when a stage does not compile or the program does not link.
  bool build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  GLuint id() const { return program_; }
  GLint uniform(const char* name) const;
  void use() const { glUseProgram(program_); }

  static void set(GLint location, const Matrix4x4& matrix);
  static void set(GLint location, Color color);
  static void set(GLint location, Vector3 value);
  static void set(GLint location, Vector2 value);
  static void set(GLint location, float value);
  static void set(GLint location, int value);

 private:
  GLuint program_ = 0;
};

}  // namespace engine::render
