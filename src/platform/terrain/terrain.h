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
// settings of the shape; the grid is taken from them when first needed, and drawn (vertex
// colours, lit) by the renderer while the component is enabled on an active object. A
// TerrainCollider on the same object makes it solid and, being a static collider, part of the
// navigation mesh.
class Terrain final : public Component, public TerrainSettings {
 public:
  ENGINE_CLASS(Terrain);

  // The sampled ground of the fields; taken on first use and by Rebuild(), from the grids sampled
  // last when one has the same settings.
  const TerrainGrid& grid();
  std::shared_ptr<const TerrainGrid> sharedGrid();
  // Takes the ground of the fields as they are now and refreshes the collider on this object.
  void Rebuild();
  // The grid's serial (TerrainGrid::serial), 0 before the grid is taken.
  std::uint64_t serial() const { return grid_ != nullptr ? grid_->serial() : 0; }

  // The world height of the ground under a world point (its x and z); the edge's height beyond
  // the edge.
  float heightAt(Vector3 worldPoint);

  // Enabled terrains on active objects, in no particular order.
  static std::span<Terrain* const> all();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const TerrainGrid> grid_;
  std::int32_t slot_ = -1;
};

}  // namespace engine::terrain
