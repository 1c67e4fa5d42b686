/*
 * Declares a collider that stores only its full edge lengths, before world scale; the Collider
 * base holds the built shape and asks makeShape() for it.
 */
#pragma once

#include "platform/engine/component_class.h"
#include "platform/physics/collider.h"

namespace engine::physics {

// An oriented box around the collider's center.
class BoxCollider final : public Collider {
 public:
  ENGINE_CLASS(BoxCollider);
  Vector3 size() const { return size_; }
  void setSize(Vector3 size);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  std::string describe() const override;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace engine::physics
