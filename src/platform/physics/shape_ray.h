#pragma once

#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace engine::physics {

// Where a ray first enters a shape: the fraction of the way from its start to its end, and the
// surface normal there (world space).
struct ShapeRayHit {
  float fraction = 0;
  btVector3 normal{0, 0, 0};
};

enum class ShapeRay { Unsupported, Miss, Hit };

// Exact ray tests for the convex collider shapes (box, sphere, capsule), in place of Bullet's
// iterative convex cast, which costs several times more. Like Bullet's tests, a ray that starts
// inside the shape does not hit it. Other shapes (meshes) are Unsupported: Bullet tests those.
ShapeRay rayTestShape(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                      ShapeRayHit& hit);

}  // namespace engine::physics
