#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/nav/nav_geometry.h"

namespace engine {

// Static geometry that the navigation mesh is built from, placed in a scene without a collider:
// a box or a flat plane in the local space of its object, on its object's layer. It counts when
// the mesh is built (as a scene loads, or on NavSystem::rebuild) while its object is active and
// it is enabled; moving it afterwards changes nothing until the next build.
class NavMeshSource final : public Component {
 public:
  ENGINE_CLASS(NavMeshSource);
  enum class Shape : std::uint8_t { Box, Plane };

  Shape shape = Shape::Box;
  Vector3 center;
  // A plane uses x and z.
  Vector3 size{1, 1, 1};
  NavArea area = NavArea::Walkable;

  // Adds the shape to `geometry`; false when its layer is not walkable or it is empty.
  bool addTo(NavGeometry& geometry) const;
};

}  // namespace engine
