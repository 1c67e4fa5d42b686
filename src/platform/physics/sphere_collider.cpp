/*
 * Builds a Bullet sphere from the radius and the world scale, and reports a changed radius through
 * shapeChanged().
 */
#include "platform/physics/sphere_collider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "platform/engine/scene_file/field_codec.h"

namespace engine::physics {

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vector3 scale) const {
  // Radius 0.5 at scale (1, 3, 2) gives 1.5. A product that is zero, negative or NaN yields no
  // shape.
  const float radius = radius_ * std::max({scale.x, scale.y, scale.z});
  if (!(radius > 0.0f)) {
    return nullptr;
  }
  return std::make_unique<btSphereShape>(radius);
}

std::string SphereCollider::describe() const {
  return "SphereCollider of radius " + text(radius_);
}

ENGINE_DESCRIBE(SphereCollider) {
  c.inherit<Collider>().property(ENGINE_MEMBER(radius), &SphereCollider::setRadius);
}

}  // namespace engine::physics
