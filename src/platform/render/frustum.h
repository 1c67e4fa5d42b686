#pragma once

#include <array>

#include "platform/engine/math/matrix.h"
#include "platform/engine/math/vector.h"

namespace engine::render {

// The six planes of what a view-projection matrix shows, for throwing away objects that lie
// wholly outside it before they are drawn.
class Frustum {
 public:
  explicit Frustum(const Matrix4x4& viewProjection);

  // False only when the sphere lies wholly outside one of the planes.
  bool intersectsSphere(Vector3 center, float radius) const;

 private:
  struct Plane {
    Vector3 normal;
    float offset;
  };
  std::array<Plane, 6> planes_{};
};

}  // namespace engine::render
