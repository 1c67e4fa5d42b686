#pragma once

#include <vector>

#include "platform/engine/math/matrix.h"
#include "platform/engine/math/vector.h"
#include "platform/render/gl.h"

namespace engine::render {

// What a mesh shader reads per drawn copy of a shape: its model matrix (attributes 4 to 7), its
// colour (8) and how its surface is patterned (9: x the pattern, y the object's size in metres).
// Copies are gathered on the CPU for a pass, sent in one upload, and drawn in runs that share a
// shape. The storage is kept from frame to frame, so a steady scene allocates nothing.
class InstanceBuffer {
 public:
  static constexpr GLuint kFirstAttribute = 4;
  static constexpr GLuint kAttributes = 6;

  // Surface patterns, as the mesh shader knows them.
  static constexpr float kPlain = 0;
  static constexpr float kObject = 1;
  static constexpr float kGround = 2;

  InstanceBuffer() = default;
  ~InstanceBuffer();
  InstanceBuffer(const InstanceBuffer&) = delete;
  InstanceBuffer& operator=(const InstanceBuffer&) = delete;

  void clear() { instances_.clear(); }
  GLsizei size() const { return static_cast<GLsizei>(instances_.size()); }
  void add(const Matrix4x4& model, Color color, float pattern, float size);
  // Sends what was added; needs a current GL context.
  void upload();
  // With a vertex array bound: its instance attributes read from copy `first` on.
  void point(GLsizei first) const;
  // The instance attributes of a vertex array turned on, read once per copy.
  static void enableOn(GLuint vao);
  // Without instance arrays (a vertex array that has none): every vertex reads these.
  static void setConstant(const Matrix4x4& model, Color color, float pattern, float size);

 private:
  struct Instance {
    float model[16];
    float color[4];
    float extra[4];
  };

  std::vector<Instance> instances_;
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace engine::render
