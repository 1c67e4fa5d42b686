/*
 * Gathers per-copy records in a CPU vector, copies them into one GL buffer and aims the instance
 * attributes at a chosen record. The order is add, then upload, then point for each run, because
 * the buffer name is still 0 before the first upload. Arrays are switched on once per vertex
 * array; where they are off, the constant values apply instead.
 */
#include "platform/render/instance_buffer.h"

#include <algorithm>
#include <cstdint>

namespace engine::render {
namespace {

// Must equal the size of Instance: 16 model, 4 colour and 4 extra floats, 96 bytes.
constexpr GLsizei kStride = 24 * sizeof(float);

}  // namespace

InstanceBuffer::~InstanceBuffer() {
  if (buffer_ != 0) {
    glDeleteBuffers(1, &buffer_);
  }
}

void InstanceBuffer::add(const Matrix4x4& model, Color color, float pattern, float size) {
  Instance& instance = instances_.emplace_back();
  std::copy(std::begin(model.m), std::end(model.m), instance.model);
  instance.color[0] = color.r;
  instance.color[1] = color.g;
  instance.color[2] = color.b;
  instance.color[3] = color.a;
  instance.extra[0] = pattern;
  instance.extra[1] = size;
  instance.extra[2] = 0;
  instance.extra[3] = 0;
}

void InstanceBuffer::upload() {
  if (buffer_ == 0) {
    glGenBuffers(1, &buffer_);
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const std::size_t bytes = instances_.size() * sizeof(Instance);
  // Growth doubles the need, so 100 copies (9600 bytes) reserve 19200; an empty first upload still
  // reserves room for 64.
  if (bytes > capacity_ || capacity_ == 0) {
    capacity_ = std::max<std::size_t>(bytes * 2, 64 * sizeof(Instance));
  }
  // A fresh store each time, so the upload never waits for the draws of the one before.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
  }
}

void InstanceBuffer::point(GLsizei first) const {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The run's start goes into the pointers themselves: for `first` 10 the base is byte 960, and
  // attribute 5, the second matrix column, starts at 976.
  const std::uintptr_t base = static_cast<std::uintptr_t>(first) * sizeof(Instance);
  for (GLuint i = 0; i < kAttributes; ++i) {
    glVertexAttribPointer(kFirstAttribute + i, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
  }
}

void InstanceBuffer::enableOn(GLuint vao) {
  glBindVertexArray(vao);
  for (GLuint i = 0; i < kAttributes; ++i) {
    glEnableVertexAttribArray(kFirstAttribute + i);
    glVertexAttribDivisor(kFirstAttribute + i, 1);
  }
}

// These values belong to the context, not to a vertex array, so they last until set again.
void InstanceBuffer::setConstant(const Matrix4x4& model, Color color, float pattern, float size) {
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttrib4fv(kFirstAttribute + column, model.m.data() + column * 4);
  }
  glVertexAttrib4f(kFirstAttribute + 4, color.r, color.g, color.b, color.a);
  glVertexAttrib4f(kFirstAttribute + 5, pattern, size, 0, 0);
}

}  // namespace engine::render
