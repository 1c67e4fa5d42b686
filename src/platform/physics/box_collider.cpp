/*
 * Turns a box's size and world scale into a Bullet shape, and sends each size change through
 * shapeChanged() so that a registered collider is rebuilt.
 */
#include "platform/physics/box_collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/bullet_convert.h"

namespace engine::physics {

void BoxCollider::setSize(Vector3 size) {
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vector3 scale) const {
  const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  // The thinnest axis decides both checks below: size (1, 1, 1) at scale (2, 1, 0.1) gives half
  // extents (1, 0.5, 0.05), so the margin is at most 0.025.
  const float smallest = std::min({half.x, half.y, half.z});
  if (!(smallest > 0.0f)) {
    return nullptr;
  }
  auto box = std::make_unique<btBoxShape>(toBt(half));
  // Bullet keeps the margin inside the box; a thin box needs a thinner one.
  box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
  return box;
}

std::string BoxCollider::describe() const {
  return "BoxCollider of size " + text(size_);
}

ENGINE_DESCRIBE(BoxCollider) {
  c.inherit<Collider>().property(ENGINE_MEMBER(size), &BoxCollider::setSize);
}

}  // namespace engine::physics
