#include "platform/nav/nav_mesh_source.h"

#include "platform/engine/game_object.h"

namespace engine {

bool NavMeshSource::addTo(NavGeometry& geometry) const {
  const Matrix4x4 localToWorld = transform().localToWorldMatrix();
  const int layer = gameObject().layer();
  if (shape == Shape::Plane) {
    return geometry.addPlane(localToWorld, center, Vector2{size.x, size.z}, layer, area);
  }
  return geometry.addBox(localToWorld, center, size, layer, area);
}

}  // namespace engine
