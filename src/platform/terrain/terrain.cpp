/*
 * Holds a terrain's link to its sampled ground and the list of enabled terrains. The grid is taken
 * lazily through sharedGrid(), then kept, so later changes to the fields show only after
 * Rebuild(). Enabling and disabling keep the shared list dense, each terrain remembering its own
 * place in it.
 */
#include "platform/terrain/terrain.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/graphics_fields.h"
#include "platform/terrain/terrain_collider.h"
#include "platform/terrain/terrain_fields.h"
#include "platform/terrain/terrain_grid_cache.h"

namespace engine::terrain {
namespace {

std::vector<Terrain*>& enabledTerrains() {
  static std::vector<Terrain*> terrains;
  return terrains;
}

}  // namespace

std::shared_ptr<const TerrainGrid> Terrain::sharedGrid() {
  if (grid_ == nullptr) {
    grid_ = TerrainGridCache::get(*this);
  }
  return grid_;
}

const TerrainGrid& Terrain::grid() {
  return *sharedGrid();
}

void Terrain::Rebuild() {
  // The held grid goes first, since sharedGrid() returns it as long as there is one; the collider
  // is told last, when the new grid is in place.
  grid_.reset();
  sharedGrid();
  if (TerrainCollider* collider = gameObject().getComponent<TerrainCollider>()) {
    collider->terrainChanged();
  }
}

float Terrain::heightAt(Vector3 worldPoint) {
  // The lookup is made in local space, where the grid lies, and the ground point found is carried
  // back for its world height.
  const Vector3 local = transform().localToWorldMatrix().inverse().MultiplyPoint(worldPoint);
  const float h = grid().heightAt(local.x, local.z);
  return transform().localToWorldMatrix().MultiplyPoint({local.x, h, local.z}).y;
}

std::span<Terrain* const> Terrain::all() {
  return enabledTerrains();
}

void Terrain::OnEnable() {
  auto& terrains = enabledTerrains();
  slot_ = static_cast<std::int32_t>(terrains.size());
  terrains.push_back(this);
}

void Terrain::OnDisable() {
  auto& terrains = enabledTerrains();
  const auto index = static_cast<std::size_t>(slot_);
  // The last terrain fills the gap: disabling A in [A, B, C] leaves [C, B] with C's slot 0. When
  // this one is last it overwrites itself, so slot_ is cleared only at the end.
  terrains[index] = terrains.back();
  terrains[index]->slot_ = slot_;
  terrains.pop_back();
  slot_ = -1;
}

ENGINE_DESCRIBE(Terrain) {
  c.field("size", &Terrain::size)
      .field("cellSize", &Terrain::cellSize)
      .field("seed", &Terrain::seed)
      .field("amplitude", &Terrain::amplitude)
      .field("noiseScale", &Terrain::noiseScale)
      .field("octaves", &Terrain::octaves)
      .field("hills", &Terrain::hills)
      .field("flats", &Terrain::flats)
      .field("borderWidth", &Terrain::borderWidth)
      .field("borderHeight", &Terrain::borderHeight)
      .field("color", &Terrain::color)
      .field("bands", &Terrain::bands)
      .field("colorNoise", &Terrain::colorNoise)
      .operation(ENGINE_MEMBER(Rebuild));
}

}  // namespace engine::terrain
