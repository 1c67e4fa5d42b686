/*
 * Turns a scene's fixed colliders into input for building a navigation mesh. A first pass walks
 * the object tree and gathers colliders and water; a second adds each collider's shape with its
 * world matrix. The passes are separate because terrain is split by water depth, and the water may
 * come later in the tree than the ground. The gathered pointers belong to the scene, while the
 * working buffers stay with the collector for reuse.
 */
#include "app/collider_nav_geometry.h"

#include <array>
#include <span>

#include "platform/engine/component_cast.h"
#include "platform/engine/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"

namespace app {
namespace {

// Triggers stop nobody, and a collider with a rigidbody may move away, which would leave a false
// obstacle in the mesh.
bool solidStatic(const engine::physics::Collider& collider) {
  return collider.isActiveAndEnabled() && !collider.isTrigger() &&
         collider.attachedRigidbody() == nullptr;
}

void addMesh(const engine::physics::MeshCollider& mesh, const engine::Matrix4x4& toWorld, int layer,
             engine::NavGeometry& geometry) {
  switch (mesh.mesh()) {
    case engine::physics::PrimitiveMesh::Plane:
      // The plane primitive measures 10 by 10 in its own space, whereas the cube and quad measure
      // 1; the matrix then scales them.
      geometry.addPlane(toWorld, mesh.center(), {10.0f, 10.0f}, layer);
      break;
    case engine::physics::PrimitiveMesh::Cube:
      geometry.addBox(toWorld, mesh.center(), engine::Vector3::one(), layer);
      break;
    case engine::physics::PrimitiveMesh::Quad: {
      const engine::Vector3 c = mesh.center();
      const std::array<engine::Vector3, 4> corners{
          c + engine::Vector3{-0.5f, -0.5f, 0}, c + engine::Vector3{0.5f, -0.5f, 0},
          c + engine::Vector3{0.5f, 0.5f, 0}, c + engine::Vector3{-0.5f, 0.5f, 0}};
      // Two triangles sharing the diagonal from corner 0 to corner 2 make up the square.
      const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
      geometry.addMesh(toWorld, corners, indices, layer);
      break;
    }
  }
}

// Room for at least `size`; what is there already is left to be written over.
template <class T>
T* room(std::vector<T>& values, std::size_t size) {
  // The vector grows but does not shrink, so its size may exceed what was asked for. Callers have
  // to keep their own count, and the pointer lasts until the same vector grows again.
  if (values.size() < size) {
    values.resize(size);
  }
  return values.data();
}

}  // namespace

void ColliderNavGeometry::find(const engine::GameObject& object) {
  if (!object.activeInHierarchy()) {
    // Children of an inactive object are inactive too, so the whole branch can be skipped.
    return;
  }
  for (const auto& component : object.components()) {
    const engine::Component& c = *component;
    if (const auto* water = engine::exactCast<engine::terrain::Water>(c)) {
      if (water->isActiveAndEnabled()) {
        waters_.emplace_back(*water);
      }
      continue;
    }
    // Box, mesh and terrain colliders are recognised; other kinds stay out of the geometry.
    const engine::physics::Collider* collider = engine::exactCast<engine::physics::BoxCollider>(c);
    if (collider == nullptr) {
      collider = engine::exactCast<engine::physics::MeshCollider>(c);
    }
    if (collider == nullptr) {
      collider = engine::exactCast<engine::terrain::TerrainCollider>(c);
    }
    if (collider != nullptr && solidStatic(*collider)) {
      colliders_.push_back(collider);
    }
  }
  for (const auto& child : object.children()) {
    find(*child);
  }
}

// The terrain's triangles, those under deep water as ground no agent walks on.
void ColliderNavGeometry::addTerrain(const engine::terrain::TerrainGrid& grid,
                                     const engine::Matrix4x4& toWorld, int layer,
                                     engine::NavGeometry& geometry) {
  // Without water there is nothing to split, so the grid goes in as it is, in local space with its
  // matrix.
  if (waters_.empty()) {
    geometry.addMesh(toWorld, grid.positions(), grid.indices(), layer);
    return;
  }
  // Each vertex is placed in the world and looked at once, not once for each of the six triangles
  // it is a corner of; both parts of the ground take the same vertices.
  const std::vector<engine::Vector3>& positions = grid.positions();
  const std::size_t vertexCount = positions.size();
  engine::Vector3* world = room(world_, vertexCount);
  std::uint8_t* deep = room(deep_, vertexCount);
  for (std::size_t i = 0; i < vertexCount; ++i) {
    world[i] = toWorld.MultiplyPoint(positions[i]);
    // Must be cleared by hand, since room hands back values from an earlier terrain.
    deep[i] = 0;
    for (const engine::terrain::Water::Probe& water : waters_) {
      if (water.tooDeep(world[i])) {
        deep[i] = 1;
        break;
      }
    }
  }
  const std::vector<int>& indices = grid.indices();
  // Both buffers have room for the full index list, because the triangles may all land on one
  // side.
  int* dry = room(dry_, indices.size());
  int* drowned = room(drowned_, indices.size());
  int* dryEnd = dry;
  int* drownedEnd = drowned;
  // Testing t + 2 leaves out an incomplete last triangle and, unlike size() - 2, does not wrap
  // round on an empty list.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int a = indices[t];
    const int b = indices[t + 1];
    const int c = indices[t + 2];
    // All three corners must be deep. A shore triangle with one corner in the shallows stays
    // walkable, so the ground reaches the water's edge.
    const bool under = deep[static_cast<std::size_t>(a)] != 0 &&
                       deep[static_cast<std::size_t>(b)] != 0 &&
                       deep[static_cast<std::size_t>(c)] != 0;
    // A reference to the chosen end pointer, so that the final += 3 advances that list alone. One
    // dry and one drowned triangle leave both ends 3 past their start.
    int*& to = under ? drownedEnd : dryEnd;
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to += 3;
  }
  const std::span<const engine::Vector3> vertices(world, vertexCount);
  // The vertices are in world space already, so no matrix is passed; applying it again would
  // misplace the ground. The spans end at the written part, not at the buffer's size.
  geometry.addWorldMesh(vertices, std::span<const int>(dry, dryEnd), layer);
  if (drownedEnd != drowned) {
    geometry.addWorldMesh(vertices, std::span<const int>(drowned, drownedEnd), layer,
                          engine::NavArea::NotWalkable);
  }
}

void ColliderNavGeometry::operator()(const engine::Scene& scene, engine::NavGeometry& geometry) {
  // A collector may be used again, and pointers from the previous scene must not linger.
  colliders_.clear();
  waters_.clear();
  for (const auto& root : scene.roots()) {
    find(*root);
  }
  for (const engine::physics::Collider* collider : colliders_) {
    const engine::GameObject& object = collider->gameObject();
    const int layer = object.layer();
    // Geometry on a layer the mesh leaves out is dropped anyway; its matrix is not needed.
    if (!geometry.acceptsLayer(layer)) {
      continue;
    }
    const engine::Matrix4x4 toWorld = object.transform().localToWorldMatrix();
    if (const auto* box = engine::exactCast<engine::physics::BoxCollider>(*collider)) {
      geometry.addBox(toWorld, box->center(), box->size(), layer);
    } else if (const auto* mesh = engine::exactCast<engine::physics::MeshCollider>(*collider)) {
      addMesh(*mesh, toWorld, layer, geometry);
    } else if (const auto* ground =
                   engine::exactCast<engine::terrain::TerrainCollider>(*collider)) {
      // A terrain collider without a terrain adds nothing.
      if (engine::terrain::Terrain* terrain = ground->terrain()) {
        addTerrain(terrain->grid(), toWorld, layer, geometry);
      }
    }
  }
}

void collectColliderGeometry(const engine::Scene& scene, engine::NavGeometry& geometry) {
  // A one-off collector gives up its buffers on return. Code that collects repeatedly can hold a
  // ColliderNavGeometry and spare the allocations.
  ColliderNavGeometry collector;
  collector(scene, geometry);
}

}  // namespace app
