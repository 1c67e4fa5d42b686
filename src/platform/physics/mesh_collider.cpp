/*
 * Makes static triangle colliders for three built-in primitives and maps those primitives to and
 * from their names. The triangles of each primitive are built once at unit scale and shared;
 * makeShape() wraps the shared shape in a light one that carries the collider's own scale. Enum
 * values serve as indices into both the name table and the shape table, so their order must agree.
 */
#include "platform/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <array>

#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/bullet_convert.h"

namespace engine {

template <>
struct FieldCodec<physics::PrimitiveMesh> : EnumCodec<physics::PrimitiveMesh> {
  static constexpr EnumName<physics::PrimitiveMesh> names[] = {
      {"Plane", physics::PrimitiveMesh::Plane},
      {"Quad", physics::PrimitiveMesh::Quad},
      {"Cube", physics::PrimitiveMesh::Cube}};
};

}  // namespace engine

namespace engine::physics {
namespace {

// Indexed by the enum value: a new primitive needs its entry at the same position here, in
// unitShape() and in the codec above.
constexpr std::array<std::string_view, 3> kNames = {"Plane", "Quad", "Cube"};

// Adds the two triangles of a rectangle, wound so that Bullet's front face looks along `normal`.
void addRectangle(btTriangleMesh& mesh, Vector3 center, Vector3 u, Vector3 v, Vector3 normal) {
  // u and v are half edges, so the corners go round the rectangle in the order a, b, c, d.
  const btVector3 a = toBt(center - u - v);
  const btVector3 b = toBt(center - u + v);
  const btVector3 c = toBt(center + u + v);
  const btVector3 d = toBt(center + u - v);
  // The cross product is the normal of a, b, c. For the plane it is (0, 100, 0), which agrees with
  // up, so that order stays; otherwise both triangles are reversed.
  if ((b - a).cross(c - a).dot(toBt(normal)) > 0) {
    mesh.addTriangle(a, b, c);
    mesh.addTriangle(a, c, d);
  } else {
    mesh.addTriangle(a, c, b);
    mesh.addTriangle(a, d, c);
  }
}

// The shape refers to the triangle mesh without copying it, so the mesh has to live as long as the
// shape does.
btBvhTriangleMeshShape* buildUnitShape(PrimitiveMesh primitive) {
  // Shared by every collider of the primitive for the life of the process.
  auto* mesh = new btTriangleMesh();
  switch (primitive) {
    case PrimitiveMesh::Plane:
      addRectangle(*mesh, {}, {5, 0, 0}, {0, 0, 5}, Vector3::up());
      break;
    case PrimitiveMesh::Quad:
      addRectangle(*mesh, {}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back());
      break;
    case PrimitiveMesh::Cube: {
      const std::array<Vector3, 3> axes = {Vector3::right(), Vector3::up(), Vector3::forward()};
      // Each axis gives two opposite faces, spanned by the other two axes: for i = 0 they lie at x
      // = 0.5 and x = -0.5. Both use the same u and v, and addRectangle() picks the winding from
      // the normal.
      for (std::size_t i = 0; i < 3; ++i) {
        const Vector3 u = axes[(i + 1) % 3] * 0.5f;
        const Vector3 v = axes[(i + 2) % 3] * 0.5f;
        addRectangle(*mesh, axes[i] * 0.5f, u, v, axes[i]);
        addRectangle(*mesh, axes[i] * -0.5f, u, v, -axes[i]);
      }
      break;
    }
  }
  return new btBvhTriangleMeshShape(mesh, true);
}

btBvhTriangleMeshShape* unitShape(PrimitiveMesh primitive) {
  // A function-local static is initialized once, on the first call, even when several threads
  // arrive together.
  static const std::array<btBvhTriangleMeshShape*, 3> shapes = {
      buildUnitShape(PrimitiveMesh::Plane), buildUnitShape(PrimitiveMesh::Quad),
      buildUnitShape(PrimitiveMesh::Cube)};
  return shapes[static_cast<std::size_t>(primitive)];
}

}  // namespace

// The match is exact and case-sensitive.
std::optional<PrimitiveMesh> primitiveMeshNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      return static_cast<PrimitiveMesh>(i);
    }
  }
  return std::nullopt;
}

std::string_view primitiveMeshName(PrimitiveMesh mesh) {
  return kNames[static_cast<std::size_t>(mesh)];
}

void MeshCollider::setMesh(PrimitiveMesh mesh) {
  mesh_ = mesh;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vector3 scale) const {
  // A flat mesh needs only the two axes it spans.
  bool spans = false;
  switch (mesh_) {
    case PrimitiveMesh::Plane:
      spans = scale.x > 0.0f && scale.z > 0.0f;
      break;
    case PrimitiveMesh::Quad:
      spans = scale.x > 0.0f && scale.y > 0.0f;
      break;
    case PrimitiveMesh::Cube:
      spans = scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f;
      break;
  }
  if (!spans) {
    return nullptr;
  }
  // The wrapper does not own the unit shape, so destroying a collider's shape leaves the shared
  // triangles in place for the others.
  return std::make_unique<btScaledBvhTriangleMeshShape>(unitShape(mesh_), toBt(scale));
}

std::string MeshCollider::describe() const {
  return "MeshCollider of the " + std::string(primitiveMeshName(mesh_)) + " mesh";
}

ENGINE_DESCRIBE(MeshCollider) {
  c.inherit<Collider>().property(ENGINE_MEMBER(mesh), &MeshCollider::setMesh);
}

}  // namespace engine::physics
