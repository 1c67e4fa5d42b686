#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/component_class.h"
#include "platform/physics/collider.h"

namespace engine::physics {

// The built-in meshes a scene object can be drawn with, in the object's local space.
enum class PrimitiveMesh : std::uint8_t {
  // 10 x 10 in the XZ plane, facing +Y.
  Plane,
  // 1 x 1 in the XY plane, facing -Z.
  Quad,
  // 1 x 1 x 1, facing out.
  Cube,
};

// "Plane", "Quad", "Cube"; empty for any other name.
std::optional<PrimitiveMesh> primitiveMeshNamed(std::string_view name);
std::string_view primitiveMeshName(PrimitiveMesh mesh);

// The static triangle mesh of a primitive. Rays hit its triangles from the front only, so a ray
// that starts inside the cube or below the plane passes out without a hit. A Rigidbody cannot
// move a mesh collider: it stays static.
class MeshCollider final : public Collider {
 public:
  ENGINE_CLASS(MeshCollider);
  PrimitiveMesh mesh() const { return mesh_; }
  void setMesh(PrimitiveMesh mesh);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  std::string describe() const override;
  bool canBeDynamic() const override { return false; }

 private:
  PrimitiveMesh mesh_ = PrimitiveMesh::Plane;
};

}  // namespace engine::physics
