/*
 * Builds Bullet capsules from a radius, a whole length and a local axis, and reads and writes that
 * axis in scene files. The setters store a value and then call shapeChanged(), so a registered
 * collider gets a new shape through makeShape(). World scale is applied only there; the stored
 * radius and height stay unscaled.
 */
#include "platform/physics/capsule_collider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

#include "platform/engine/scene_file/field_codec.h"

namespace engine {

// The axis as an index (0, 1, 2) or by name ("X", "Y", "Z").
template <>
struct FieldCodec<physics::CapsuleCollider::Direction> {
  using Direction = physics::CapsuleCollider::Direction;
  // Names match in upper case only, and a number must be stored as an integer. On any other value
  // the result comes from context.expected() and out keeps its old value.
  static bool read(Direction& out, const nlohmann::json& value, FieldReadContext& context) {
    static constexpr const char* kNames[] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
      if ((value.is_number_integer() && value.get<std::int64_t>() == axis) ||
          (value.is_string() && value.get_ref<const std::string&>() == kNames[axis])) {
        out = static_cast<Direction>(axis);
        return true;
      }
    }
    return context.expected("0, 1 or 2 (or \"X\", \"Y\", \"Z\")", value);
  }
  static void write(Direction value, nlohmann::json& out) { out = static_cast<int>(value); }
};

}  // namespace engine

namespace engine::physics {

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(Direction direction) {
  direction_ = direction;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vector3 scale) const {
  const float axes[3] = {scale.x, scale.y, scale.z};
  const auto axis = static_cast<std::size_t>(direction_);
  const float along = axes[axis];
  // A capsule's cross-section stays round, so the larger of the two other scales widens it. Along
  // Y with radius 0.5, height 2 and scale (1, 3, 2), the radius becomes 1, the height 6 and the
  // straight part 4.
  const float across = std::max(axes[(axis + 1) % 3], axes[(axis + 2) % 3]);
  const float radius = radius_ * across;
  const float height = height_ * along;
  // Written as negated comparisons so that a NaN radius or height is turned away as well.
  if (!(radius > 0.0f) || !(height > 0.0f)) {
    return nullptr;
  }
  // Bullet measures only the straight part between the two caps.
  const float straight = std::max(0.0f, height - 2.0f * radius);
  switch (direction_) {
    case Direction::X:
      return std::make_unique<btCapsuleShapeX>(radius, straight);
    case Direction::Y:
      // btCapsuleShape itself runs along Y, so this case uses the return after the switch.
      break;
    case Direction::Z:
      return std::make_unique<btCapsuleShapeZ>(radius, straight);
  }
  return std::make_unique<btCapsuleShape>(radius, straight);
}

std::string CapsuleCollider::describe() const {
  return "CapsuleCollider of radius " + text(radius_) + " and height " + text(height_);
}

ENGINE_DESCRIBE(CapsuleCollider) {
  c.inherit<Collider>()
      .property(ENGINE_MEMBER(radius), &CapsuleCollider::setRadius)
      .property(ENGINE_MEMBER(height), &CapsuleCollider::setHeight)
      .property(ENGINE_MEMBER(direction), &CapsuleCollider::setDirection);
}

}  // namespace engine::physics
