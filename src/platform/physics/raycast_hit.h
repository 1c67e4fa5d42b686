#pragma once

#include "platform/engine/math/vector.h"

namespace engine {
class Transform;
}

namespace engine::physics {

class Collider;

// One hit of a ray or sphere cast. The pointers stay valid while the hit object lives; read a hit
// in the frame of the query.
struct RaycastHit {
  Vector3 point;
  // Unit surface normal at the hit, facing the caster.
  Vector3 normal;
  // Along the cast direction from its origin (for a sphere cast, how far the sphere travelled).
  float distance = 0;
  Collider* collider = nullptr;
  // The transform of the hit collider's object.
  Transform* transform = nullptr;
};

}  // namespace engine::physics
