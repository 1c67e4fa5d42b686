#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/math/matrix.h"
#include "platform/engine/math/vector.h"

namespace engine {

class Scene;

// What a piece of static geometry is to the agents.
enum class NavArea : std::uint8_t {
  // Agents walk on it where it is flat enough.
  Walkable,
  // It blocks agents but is never walked on (a fence, a car).
  NotWalkable,
};

// The static triangles a navigation mesh is built from, in world space. Geometry sources (the
// scene's static colliders, NavMeshSource components) add to it when a scene loads; geometry on a
// layer outside the walkable layers is dropped as it is added.
class NavGeometry {
 public:
  explicit NavGeometry(std::uint32_t walkableLayers = 0xffffffffu)
      : walkableLayers_(walkableLayers) {}

  bool acceptsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (walkableLayers_ & (1u << layer)) != 0;
  }

  // A box of `size` around `center`, both in the local space of `localToWorld`. False when the
  // layer is not walkable or the box is empty.
  bool addBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size, int layer,
              NavArea area = NavArea::Walkable);
  // A flat rectangle of `size` (x by z) around `center` facing +y in local space.
  bool addPlane(const Matrix4x4& localToWorld, Vector3 center, Vector2 size, int layer,
                NavArea area = NavArea::Walkable);
  // Triangles given by index triples into `vertices`, both in the local space of `localToWorld`.
  // A triangle (a, b, c) faces along (b - a) x (c - a); triples naming a vertex that does not
  // exist are skipped.
  bool addMesh(const Matrix4x4& localToWorld, std::span<const Vector3> vertices,
               std::span<const int> indices, int layer, NavArea area = NavArea::Walkable);
  // The same with the vertices in world space already, for a caller that needs them there too.
  bool addWorldMesh(std::span<const Vector3> vertices, std::span<const int> indices, int layer,
                    NavArea area = NavArea::Walkable);

  bool empty() const { return areas_.empty(); }
  std::size_t triangleCount() const { return areas_.size(); }
  // x, y, z per vertex.
  const std::vector<float>& vertices() const { return vertices_; }
  // Three vertex indices per triangle.
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<NavArea>& areas() const { return areas_; }

  // A hash of every triangle and area, in the order they were added.
  std::uint64_t hash() const;

 private:
  int addVertex(Vector3 v);
  // Room for `vertexCount` more vertices, written in place from the returned pointer; the index
  // of the first comes in `base`.
  float* appendVertices(std::size_t vertexCount, int& base);
  // The triples of `indices` naming one of `vertexCount` vertices from `base` on.
  bool appendTriangles(int base, int vertexCount, std::span<const int> indices, NavArea area);

  std::uint32_t walkableLayers_;
  std::vector<float> vertices_;
  std::vector<int> triangles_;
  std::vector<NavArea> areas_;
};

}  // namespace engine
