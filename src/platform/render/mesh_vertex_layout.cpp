/*
 * Describes the interleaved MeshVertex to GL: each attribute steps by the whole struct and starts
 * at its field's offset, so reordering fields needs no change here, but changing a field's
 * component count does.
 */
#include "platform/render/mesh_vertex_layout.h"

#include <cstddef>

#include "platform/render/gl.h"
#include "platform/render/primitive_mesh.h"

namespace engine::render {
namespace {

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* byteOffset(std::size_t offset) {
  return reinterpret_cast<const void*>(offset);
}

}  // namespace

void bindMeshVertexAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        byteOffset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        byteOffset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        byteOffset(offsetof(MeshVertex, uv)));
}

}  // namespace engine::render
