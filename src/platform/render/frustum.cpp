#include "platform/render/frustum.h"

#include <cmath>

namespace engine::render {

Frustum::Frustum(const Matrix4x4& m) {
  // Each plane is the last row of the matrix plus or minus one of the others: a point is inside
  // where -w <= x, y, z <= w in clip space.
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const float sign = side == 0 ? 1.0f : -1.0f;
      const Vector3 normal{m.at(3, 0) + sign * m.at(axis, 0), m.at(3, 1) + sign * m.at(axis, 1),
                           m.at(3, 2) + sign * m.at(axis, 2)};
      const float offset = m.at(3, 3) + sign * m.at(axis, 3);
      const float length = normal.magnitude();
      planes_[static_cast<std::size_t>(axis * 2 + side)] =
          length > 0 ? Plane{normal / length, offset / length} : Plane{Vector3::zero(), 1};
    }
  }
}

bool Frustum::intersectsSphere(Vector3 center, float radius) const {
  for (const Plane& plane : planes_) {
    if (Vector3::Dot(plane.normal, center) + plane.offset < -radius) {
      return false;
    }
  }
  return true;
}

}  // namespace engine::render
