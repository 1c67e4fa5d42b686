#pragma once

#include "platform/engine/component_class.h"
#include "platform/physics/collider.h"

namespace engine::physics {

// A sphere around the collider's center; the largest axis of the world scale scales it.
class SphereCollider final : public Collider {
 public:
  ENGINE_CLASS(SphereCollider);
  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  std::string describe() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine::physics
