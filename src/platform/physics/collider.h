#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/physics/body_storage.h"

class btCollisionShape;
class btRigidBody;

namespace engine::physics {

class CharacterBody;
class PhysicsWorld;
class Rigidbody;

// Base of the collider components. A collider takes part in the physics world while it is
// enabled on an active object and its size is above zero. Without a Rigidbody on its object it
// is static; a static collider still follows its transform when the transform moves.
class Collider : public Component {
 public:
  ENGINE_CLASS(Collider);
  ~Collider() override;

  // Offset of the shape from the object's origin, in the object's local space.
  Vector3 center() const { return center_; }
  void setCenter(Vector3 center);
  // A trigger reports overlaps (OnTriggerEnter/OnTriggerExit) instead of blocking.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);

  // In the physics world now: live, with a size above zero, and a world installed.
  bool inWorld() const { return inBullet_; }
  Rigidbody* attachedRigidbody() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();

  // The shape at the given world scale (each axis positive or zero); null when the collider has
  // no volume there.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const = 0;
  // Class and size for the message about a collider without volume: "BoxCollider of size (0, 1,
  // 1)".
  virtual std::string describe() const = 0;
  // Whether a Rigidbody can move this shape (only convex shapes can).
  virtual bool canBeDynamic() const { return true; }
  // Size setters call this so the world rebuilds the shape.
  void shapeChanged();
  // Numbers as the log lines print them: "0.5", "(1, 0, 2)".
  static std::string text(float value);
  static std::string text(Vector3 value);

 private:
  friend class CharacterBody;
  friend class PhysicsWorld;
  friend class Rigidbody;

  Vector3 center_{};
  bool isTrigger_ = false;

  // Set while the collider is registered with a world (live); in Bullet only with a valid shape.
  PhysicsWorld* world_ = nullptr;
  std::int32_t slot_ = -1;
  bool inBullet_ = false;
  BodyStorage::Body object_;
  std::unique_ptr<btCollisionShape> shape_;
  // The signed world scale the shape was built for.
  Vector3 scale_{1, 1, 1};
  Rigidbody* body_ = nullptr;
  CharacterBody* character_ = nullptr;
  // Colliders this one never collides with (ignoreCollision); both sides hold the pair.
  std::vector<Collider*> ignored_;
};

}  // namespace engine::physics
