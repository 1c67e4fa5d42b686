#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/physics/raycast_hit.h"

namespace engine::physics {

class CapsuleCollider;
class PhysicsWorld;

// The player's movement body: moves the upright CapsuleCollider of its object (required, added
// before this component) by sweeping it through the world once per fixed step. It walks at the
// requested velocity, slides along walls, climbs steps up to stepOffset, walks up slopes up to
// slopeLimit (steeper ones block it like walls), stays put on slopes, jumps, and falls under
// the world's gravity; what moves into it pushes it aside, and the colliders it ignores
// (PhysicsWorld::ignoreCollision) let it through. The object's origin is the capsule's center;
// height changes keep the feet where they are.
class CharacterBody final : public Component {
 public:
  ENGINE_CLASS(CharacterBody);
  enum CollisionFlags : std::uint8_t { kNone = 0, kSides = 1, kAbove = 2, kBelow = 4 };

  float slopeLimit() const { return slopeLimit_; }
  // Degrees from the horizontal, 0 to 90.
  void setSlopeLimit(float degrees);
  float stepOffset() const { return stepOffset_; }
  void setStepOffset(float height);
  // The gap kept between the capsule and what it touches.
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float width);

  float height() const;
  float radius() const;
  // Changes the capsule's height with the feet in place (crouch, prone, stand). Growing is
  // refused, changing nothing, when something is in the way above; so is a height of zero or
  // less.
  bool setHeight(float height);

  // Walking velocity along the ground, held until changed; its vertical part is ignored.
  void setMoveVelocity(Vector3 velocity);
  Vector3 moveVelocity() const { return moveVelocity_; }
  // Leaves the ground upward at `speed` on the next step; false, and nothing happens, unless
  // grounded.
  bool jump(float speed);

  bool isGrounded() const { return grounded_; }
  // How the body actually moved over the last step, per second.
  Vector3 velocity() const { return velocity_; }
  // Vertical speed of a jump or fall.
  float verticalSpeed() const { return verticalSpeed_; }
  // What the last step touched: kSides, kAbove and kBelow together.
  std::uint8_t collisionFlags() const { return flags_; }
  // Height lost since the highest point of the current jump or fall; 0 on the ground.
  float fallDistance() const;
  // The height fallen at the latest landing, reported once; empty when it has not landed since
  // the last call.
  std::optional<float> takeLanding();

  CapsuleCollider* capsule() const { return capsule_; }

  ~CharacterBody() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider;
  friend class PhysicsWorld;

  // Where one try at a step's move ends.
  struct Outcome {
    Vector3 center;
    bool grounded = false;
    std::uint8_t flags = kNone;
  };

  void step(float seconds);
  // The move of one step, lifted by `lift` first to climb a step.
  Outcome attempt(Vector3 center, Vector3 horizontal, float rise, float lift) const;
  // Moves towards `delta`, stopping skinWidth short of the first surface in the way; returns
  // the distance moved, with `hit` set when a surface was met.
  float moveStraight(Vector3& center, Vector3 delta, RaycastHit& hit, bool& blocked) const;
  // Moves along `delta`, sliding along what is in the way. With `verticalWalls`, surfaces that
  // cannot be walked on stop the move like upright walls.
  void slide(Vector3& center, Vector3 delta, bool verticalWalls, std::uint8_t& flags) const;
  bool walkable(Vector3 normal) const;
  // Ground the body can stand on: a walkable surface, or the edge of a step it is moving onto,
  // no higher than `highestEdge`, whose top just beyond the touching point is walkable.
  bool standable(const RaycastHit& ground, Vector3 center, Vector3 horizontal,
                 float highestEdge) const;
  Vector3 capsuleCenter() const;
  void placeCapsule(Vector3 center);
  void release();

  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.02f;

  CapsuleCollider* capsule_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::int32_t slot_ = -1;
  Vector3 moveVelocity_{};
  float jumpSpeed_ = 0;
  bool grounded_ = true;
  float verticalSpeed_ = 0;
  float highest_ = 0;
  Vector3 velocity_{};
  std::uint8_t flags_ = kNone;
  std::optional<float> landing_;
};

}  // namespace engine::physics
