#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/math/vector.h"

namespace engine::render {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

// Triangles of a built-in shape. Every triangle (a, b, c) has (b - a) x (c - a) along its
// outward normal.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

MeshData buildPrimitive(PrimitiveType type);

}  // namespace engine::render
