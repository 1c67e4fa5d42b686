#include "app/collider_nav_geometry.h"

#include <array>

#include "platform/engine/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"

namespace app {
namespace {

void collect(const engine::GameObject& object, engine::NavGeometry& geometry) {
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
        const engine::terrain::TerrainGrid& grid = terrain->grid();
        geometry.addMesh(toWorld, grid.positions(), grid.indices(), layer);
      }
    }
  }
  for (const auto& child : object.children()) {
    collect(*child, geometry);
  }
}

}  // namespace

void collectColliderGeometry(const engine::Scene& scene, engine::NavGeometry& geometry) {
  for (const auto& root : scene.roots()) {
    collect(*root, geometry);
  }
}

}  // namespace app
