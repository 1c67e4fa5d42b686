#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/terrain/terrain_grid.h"
#include "platform/terrain/terrain_shape.h"

namespace engine::terrain {

// Ground with height, centred on its object and lying in its local XZ plane. Its fields are the
// settings of the shape; the grid is sampled from them when first needed, and drawn (vertex
// colours, lit) by the renderer while the component is enabled on an active object. A
// TerrainCollider on the same object makes it solid and, being a static collider, part of the
// navigation mesh.
class Terrain final : public Component, public TerrainSettings {
 public:
  ENGINE_CLASS(Terrain);

  // The sampled ground; built on first use and by Rebuild().
  const TerrainGrid& grid();
  std::shared_ptr<const TerrainGrid> sharedGrid();
  // Samples the ground again from the fields and refreshes the collider on this object.
  void Rebuild();
  // Different for every grid built in this process, so a drawn copy knows when it is stale.
  std::uint64_t serial() const { return serial_; }

  // The world height of the ground under a world point (its x and z); the edge's height beyond
  // the edge.
  float heightAt(Vector3 worldPoint);

  // Enabled terrains on active objects, in no particular order.
  static std::span<Terrain* const> all();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const TerrainGrid> grid_;
  std::uint64_t serial_ = 0;
  std::int32_t slot_ = -1;
};

}  // namespace engine::terrain
