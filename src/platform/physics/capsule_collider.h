#pragma once

#include <cstdint>

#include "platform/engine/component_class.h"
#include "platform/physics/collider.h"

namespace engine::physics {

// A capsule around the collider's center along one local axis. The height is the whole length,
// caps included; a height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
 public:
  ENGINE_CLASS(CapsuleCollider);
  // The local axis of the capsule; scene files write it as 0, 1 or 2.
  enum class Direction : std::uint8_t { X = 0, Y = 1, Z = 2 };

  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  Direction direction() const { return direction_; }
  void setDirection(Direction direction);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  std::string describe() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Direction direction_ = Direction::Y;
};

}  // namespace engine::physics
