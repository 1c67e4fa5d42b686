#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component_class.h"
#include "platform/physics/collider.h"

namespace engine::terrain {

class Terrain;

// The Terrain on its object as a Bullet height field over the grid's heights: the very triangles
// that are drawn, so feet, shots and casts meet the ground where it is seen. Rays hit it from
// above only.
class TerrainCollider final : public physics::Collider {
 public:
  ENGINE_CLASS(TerrainCollider);
  // The terrain's grid was built again.
  void terrainChanged() { shapeChanged(); }
  // The Terrain this collider shapes; null when its object has none.
  Terrain* terrain() const;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  std::string describe() const override;
  bool canBeDynamic() const override { return false; }
};

}  // namespace engine::terrain
