#include "app/collider_nav_geometry.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/component_cast.h"
#include "platform/engine/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"
#include "platform/terrain/water.h"

namespace app {
namespace {

using Waters = std::vector<engine::terrain::Water::Probe>;

// What one walk of the scene finds, in hierarchy order.
struct Found {
  std::vector<const engine::physics::Collider*> colliders;
  Waters waters;
};

bool solidStatic(const engine::physics::Collider& collider) {
  return collider.isActiveAndEnabled() && !collider.isTrigger() &&
         collider.attachedRigidbody() == nullptr;
}

void find(const engine::GameObject& object, Found& found) {
  if (!object.activeInHierarchy()) {
    return;
  }
  for (const auto& component : object.components()) {
    const engine::Component& c = *component;
    if (const auto* water = engine::exactCast<engine::terrain::Water>(c)) {
      if (water->isActiveAndEnabled()) {
        found.waters.emplace_back(*water);
      }
      continue;
    }
    const engine::physics::Collider* collider = engine::exactCast<engine::physics::BoxCollider>(c);
    if (collider == nullptr) {
      collider = engine::exactCast<engine::physics::MeshCollider>(c);
    }
    if (collider == nullptr) {
      collider = engine::exactCast<engine::terrain::TerrainCollider>(c);
    }
    if (collider != nullptr && solidStatic(*collider)) {
      found.colliders.push_back(collider);
    }
  }
  for (const auto& child : object.children()) {
    find(*child, found);
  }
}

// The terrain's triangles, those under deep water as ground no agent walks on.
void addTerrain(const engine::terrain::TerrainGrid& grid, const engine::Matrix4x4& toWorld,
                int layer, const Waters& waters, engine::NavGeometry& geometry) {
  if (waters.empty()) {
    geometry.addMesh(toWorld, grid.positions(), grid.indices(), layer);
    return;
  }
  // Each vertex is placed in the world and looked at once, not once for each of the six triangles
  // it is a corner of; both parts of the ground take the same vertices.
  const std::vector<engine::Vector3>& positions = grid.positions();
  std::vector<engine::Vector3> world(positions.size());
  std::vector<std::uint8_t> deep(positions.size(), 0);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    world[i] = toWorld.MultiplyPoint(positions[i]);
    for (const engine::terrain::Water::Probe& water : waters) {
      if (water.tooDeep(world[i])) {
        deep[i] = 1;
        break;
      }
    }
  }
  const std::vector<int>& indices = grid.indices();
  std::vector<int> dry;
  std::vector<int> drowned;
  dry.reserve(indices.size());
  drowned.reserve(indices.size());
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int a = indices[t];
    const int b = indices[t + 1];
    const int c = indices[t + 2];
    const bool under = deep[static_cast<std::size_t>(a)] != 0 &&
                       deep[static_cast<std::size_t>(b)] != 0 &&
                       deep[static_cast<std::size_t>(c)] != 0;
    std::vector<int>& to = under ? drowned : dry;
    to.push_back(a);
    to.push_back(b);
    to.push_back(c);
  }
  geometry.addWorldMesh(world, dry, layer);
  if (!drowned.empty()) {
    geometry.addWorldMesh(world, drowned, layer, engine::NavArea::NotWalkable);
  }
}

void addMesh(const engine::physics::MeshCollider& mesh, const engine::Matrix4x4& toWorld, int layer,
             engine::NavGeometry& geometry) {
  switch (mesh.mesh()) {
    case engine::physics::PrimitiveMesh::Plane:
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
      const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
      geometry.addMesh(toWorld, corners, indices, layer);
      break;
    }
  }
}

}  // namespace

void collectColliderGeometry(const engine::Scene& scene, engine::NavGeometry& geometry) {
  Found found;
  for (const auto& root : scene.roots()) {
    find(*root, found);
  }
  for (const engine::physics::Collider* collider : found.colliders) {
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
      if (engine::terrain::Terrain* terrain = ground->terrain()) {
        addTerrain(terrain->grid(), toWorld, layer, found.waters, geometry);
      }
    }
  }
}

}  // namespace app
