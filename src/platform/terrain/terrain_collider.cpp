#include "platform/terrain/terrain_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/terrain/recently_used.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_grid_cache.h"

namespace engine::terrain {

namespace {

// The chunk bounds of Bullet's ray accelerator over a grid's heights. They depend on the heights
// alone, so they are kept by the grid's serial: a mission place loaded again has the same grid
// and skips the walk over every height.
struct KeptBounds {
  std::uint64_t serial = 0;
  int width = 0;
  int length = 0;
  int chunkSize = 0;
  btAlignedObjectArray<btHeightfieldTerrainShape::Range> ranges;
};

// As many as the grids kept (TerrainGridCache), each a few hundred chunks.
RecentlyUsed<KeptBounds>& boundsCache() {
  static RecentlyUsed<KeptBounds> cache(TerrainGridCache::kKept);
  return cache;
}

// Bullet's height field over the grid's own heights, which it keeps alive. Its triangles split
// each cell from (i + 1, j) to (i, j + 1) and face up, as the grid's do; its bounds are centred on
// height 0, so the field needs no offset from its object.
class TerrainHeightfield final : public btHeightfieldTerrainShape {
 public:
  TerrainHeightfield(std::shared_ptr<const TerrainGrid> grid, float reach)
      : btHeightfieldTerrainShape(grid->cellsX() + 1, grid->cellsZ() + 1, grid->heights().data(),
                                  -reach, reach, 1, false),
        grid_(std::move(grid)) {}

  // Bullet's accelerator, the very bounds its own build gives, from the cache when it has them.
  void accelerate() {
    RecentlyUsed<KeptBounds>& cache = boundsCache();
    const std::uint64_t serial = grid_->serial();
    if (cache.find([&](const KeptBounds& kept) { return kept.serial == serial; },
                   [&](const KeptBounds& kept) {
                     m_vboundsGridWidth = kept.width;
                     m_vboundsGridLength = kept.length;
                     m_vboundsChunkSize = kept.chunkSize;
                     m_vboundsGrid = kept.ranges;
                   })) {
      return;
    }
    buildAccelerator();
    cache.add(KeptBounds{serial, m_vboundsGridWidth, m_vboundsGridLength, m_vboundsChunkSize,
                         m_vboundsGrid});
  }

 private:
  std::shared_ptr<const TerrainGrid> grid_;
};

}  // namespace

Terrain* TerrainCollider::terrain() const {
  return gameObject().getComponent<Terrain>();
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(Vector3 scale) const {
  Terrain* source = terrain();
  if (source == nullptr || !(scale.x > 0 && scale.y > 0 && scale.z > 0)) {
    return nullptr;
  }
  std::shared_ptr<const TerrainGrid> grid = source->sharedGrid();
  const float reach = std::max(std::abs(grid->minHeight()), std::abs(grid->maxHeight())) + 1;
  const Vector2 cell = grid->cellSize();
  auto shape = std::make_unique<TerrainHeightfield>(std::move(grid), reach);
  shape->setLocalScaling(btVector3(cell.x * scale.x, scale.y, cell.y * scale.z));
  shape->accelerate();
  return shape;
}

std::string TerrainCollider::describe() const {
  return terrain() == nullptr ? "TerrainCollider without a Terrain on its object"
                              : "TerrainCollider at scale " + text(transform().lossyScale());
}

ENGINE_DESCRIBE(TerrainCollider) {
  c.inherit<physics::Collider>();
}

}  // namespace engine::terrain
