/*
 * Turns a scene component's shape into geometry for the mesh build, in world space and on its
 * object's layer, and describes its fields for scene files.
 */
#include "platform/nav/nav_mesh_source.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"

namespace engine {

// The enum's text names. nav_registration.cpp holds the same two specialisations, and C++ requires
// them to match token for token, so change both together.
template <>
struct FieldCodec<NavArea> : EnumCodec<NavArea> {
  static constexpr EnumName<NavArea> names[] = {{"Walkable", NavArea::Walkable},
                                                {"NotWalkable", NavArea::NotWalkable}};
};

template <>
struct FieldCodec<NavMeshSource::Shape> : EnumCodec<NavMeshSource::Shape> {
  static constexpr EnumName<NavMeshSource::Shape> names[] = {
      {"Box", NavMeshSource::Shape::Box}, {"Plane", NavMeshSource::Shape::Plane}};
};

bool NavMeshSource::addTo(NavGeometry& geometry) const {
  const Matrix4x4 localToWorld = transform().localToWorldMatrix();
  const int layer = gameObject().layer();
  if (shape == Shape::Plane) {
    // A plane takes its extent from x and z; size.y plays no part.
    return geometry.addPlane(localToWorld, center, Vector2{size.x, size.z}, layer, area);
  }
  return geometry.addBox(localToWorld, center, size, layer, area);
}

ENGINE_DESCRIBE(NavMeshSource) {
  c.field(ENGINE_MEMBER(shape))
      .field(ENGINE_MEMBER(center))
      .field(ENGINE_MEMBER(size))
      .field(ENGINE_MEMBER(area));
}

}  // namespace engine
