#pragma once

namespace engine::render {

// Points attributes 0 to 2 of the bound vertex array at the position, normal and uv of the
// MeshVertex buffer bound to GL_ARRAY_BUFFER; every lit shader reads them there.
void bindMeshVertexAttributes();

}  // namespace engine::render
