#include "app/collider_nav_geometry.h"

#include <array>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"
#include "platform/terrain/water.h"

namespace app {
namespace {

using Waters = std::vector<const engine::terrain::Water*>;

void findWaters(const engine::GameObject& object, Waters& waters) {
  if (!object.activeInHierarchy()) {
    return;
  }
  for (const auto& component : object.components()) {
    auto* water = dynamic_cast<const engine::terrain::Water*>(component.get());
    if (water != nullptr && water->isActiveAndEnabled()) {
      waters.push_back(water);
    }
  }
  for (const auto& child : object.children()) {
    findWaters(*child, waters);
  }
}

// The terrain's triangles, those under deep water as ground no agent walks on.
void addTerrain(const engine::terrain::TerrainGrid& grid, const engine::Matrix4x4& toWorld,
                int layer, const Waters& waters, engine::NavGeometry& geometry) {
  if (waters.empty()) {
    geometry.addMesh(toWorld, grid.positions(), grid.indices(), layer);
    return;
  }
  auto deep = [&](int index) {
    const engine::Vector3 p =
        toWorld.MultiplyPoint(grid.positions()[static_cast<std::size_t>(index)]);
    for (const engine::terrain::Water* water : waters) {
      if (water->tooDeep(p)) {
        return true;
      }
    }
    return false;
  };
  std::vector<int> dry;
  std::vector<int> drowned;
  const std::vector<int>& indices = grid.indices();
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    std::vector<int>& to =
        deep(indices[t]) && deep(indices[t + 1]) && deep(indices[t + 2]) ? drowned : dry;
    to.insert(to.end(), {indices[t], indices[t + 1], indices[t + 2]});
  }
  geometry.addMesh(toWorld, grid.positions(), dry, layer);
  if (!drowned.empty()) {
    geometry.addMesh(toWorld, grid.positions(), drowned, layer, engine::NavArea::NotWalkable);
  }
}

void collect(const engine::GameObject& object, const Waters& waters,
             engine::NavGeometry& geometry) {
  if (!object.activeInHierarchy()) {
    return;
  }
  for (const auto& component : object.components()) {
    auto* collider = dynamic_cast<engine::physics::Collider*>(component.get());
    if (collider == nullptr || !collider->isActiveAndEnabled() || collider->isTrigger() ||
        collider->attachedRigidbody() != nullptr) {
      continue;
    }
    const engine::Matrix4x4 toWorld = object.transform().localToWorldMatrix();
    const int layer = object.layer();
    if (auto* box = dynamic_cast<engine::physics::BoxCollider*>(collider)) {
      geometry.addBox(toWorld, box->center(), box->size(), layer);
    } else if (auto* mesh = dynamic_cast<engine::physics::MeshCollider*>(collider)) {
      switch (mesh->mesh()) {
        case engine::physics::PrimitiveMesh::Plane:
          geometry.addPlane(toWorld, mesh->center(), {10.0f, 10.0f}, layer);
          break;
        case engine::physics::PrimitiveMesh::Cube:
          geometry.addBox(toWorld, mesh->center(), engine::Vector3::one(), layer);
          break;
        case engine::physics::PrimitiveMesh::Quad: {
          const engine::Vector3 c = mesh->center();
          const std::array<engine::Vector3, 4> corners{
              c + engine::Vector3{-0.5f, -0.5f, 0}, c + engine::Vector3{0.5f, -0.5f, 0},
              c + engine::Vector3{0.5f, 0.5f, 0}, c + engine::Vector3{-0.5f, 0.5f, 0}};
          const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
          geometry.addMesh(toWorld, corners, indices, layer);
          break;
        }
      }
    } else if (auto* ground = dynamic_cast<engine::terrain::TerrainCollider*>(collider)) {
      if (engine::terrain::Terrain* terrain = ground->terrain()) {
        addTerrain(terrain->grid(), toWorld, layer, waters, geometry);
      }
    }
  }
  for (const auto& child : object.children()) {
    collect(*child, waters, geometry);
  }
}

}  // namespace

void collectColliderGeometry(const engine::Scene& scene, engine::NavGeometry& geometry) {
  Waters waters;
  for (const auto& root : scene.roots()) {
    findWaters(*root, waters);
  }
  for (const auto& root : scene.roots()) {
    collect(*root, waters, geometry);
  }
}

}  // namespace app
