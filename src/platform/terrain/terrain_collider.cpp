#include "platform/terrain/terrain_collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/engine/game_object.h"
#include "platform/terrain/terrain.h"

namespace engine::terrain {

// Bullet reads the grid's own arrays; the grid lives as long as the tree built over it.
struct TerrainBvh {
  explicit TerrainBvh(std::shared_ptr<const TerrainGrid> source, std::uint64_t serialOf)
      : grid(std::move(source)), serial(serialOf) {
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(grid->indices().size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(grid->indices().data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(grid->positions().size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(grid->positions().data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    arrays.addIndexedMesh(part, PHY_INTEGER);
    shape = std::make_unique<btBvhTriangleMeshShape>(&arrays, true);
  }

  std::shared_ptr<const TerrainGrid> grid;
  std::uint64_t serial;
  btTriangleIndexVertexArray arrays;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "the grid's positions are packed floats");

// A scaled view of the tree that keeps the tree alive for as long as the world holds the view.
class ScaledTerrainShape final : public btScaledBvhTriangleMeshShape {
 public:
  ScaledTerrainShape(std::shared_ptr<TerrainBvh> bvh, const btVector3& scale)
      : btScaledBvhTriangleMeshShape(bvh->shape.get(), scale), bvh_(std::move(bvh)) {}

 private:
  std::shared_ptr<TerrainBvh> bvh_;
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
  if (bvh_ == nullptr || bvh_->serial != source->serial()) {
    bvh_ = std::make_shared<TerrainBvh>(std::move(grid), source->serial());
  }
  return std::make_unique<ScaledTerrainShape>(bvh_, btVector3(scale.x, scale.y, scale.z));
}

std::string TerrainCollider::describe() const {
  return terrain() == nullptr ? "TerrainCollider without a Terrain on its object"
                              : "TerrainCollider at scale " + text(transform().lossyScale());
}

ENGINE_DESCRIBE(TerrainCollider) {
  c.inherit<physics::Collider>();
}

}  // namespace engine::terrain
