#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math/vector.h"
#include "platform/engine/scene.h"
#include "platform/nav/nav_geometry.h"
#include "platform/terrain/water.h"

namespace engine::physics {
class Collider;
}

namespace engine::terrain {
class TerrainGrid;
}

namespace app {

// Feeds the navigation mesh with the static, solid colliders of a scene: boxes, primitive
// meshes and terrains on walkable layers; terrain under deep water (Water) blocks instead. Physics
// and navigation stay unaware of each other; the app joins them here. One collector is kept for
// the game's run: the room of its lists (a mission terrain's run to hundreds of kilobytes) serves
// every load.
class ColliderNavGeometry {
 public:
  void operator()(const engine::Scene& scene, engine::NavGeometry& geometry);

 private:
  void find(const engine::GameObject& object);
  void addTerrain(const engine::terrain::TerrainGrid& grid, const engine::Matrix4x4& toWorld,
                  int layer, engine::NavGeometry& geometry);

  // What one walk of the scene finds, in hierarchy order.
  std::vector<const engine::physics::Collider*> colliders_;
  std::vector<engine::terrain::Water::Probe> waters_;
  // A watered terrain's vertices in the world, which of them lie deep, and its triangles on dry
  // ground and under water. They only grow: each use writes what it reads.
  std::vector<engine::Vector3> world_;
  std::vector<std::uint8_t> deep_;
  std::vector<int> dry_;
  std::vector<int> drowned_;
};

// The same with a collector of its own, for a one-off look at a scene.
void collectColliderGeometry(const engine::Scene& scene, engine::NavGeometry& geometry);

}  // namespace app
