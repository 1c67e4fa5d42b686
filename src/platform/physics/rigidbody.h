#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

namespace engine::physics {

class Collider;
class PhysicsWorld;

// Moves the first box, sphere or capsule collider of its object under physics. A dynamic body
// falls, collides and is pushed by forces, and writes its pose back to the transform after each
// step; a kinematic body follows its transform and pushes dynamic bodies without being pushed.
class Rigidbody final : public Component {
 public:
  ENGINE_CLASS(Rigidbody);
  float mass() const { return mass_; }
  // A mass of zero or less is refused with a log line.
  void setMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool gravity);
  // Linear and angular damping, 0 (none) to 1.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);

  Vector3 velocity() const;
  void setVelocity(Vector3 velocity);
  // Radians per second around each world axis.
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 velocity);

  // A force acts over the next physics step; an impulse changes the velocity at once. "At
  // position" applies it at a world point, which also turns the body.
  void addForce(Vector3 force);
  void addForceAtPosition(Vector3 force, Vector3 worldPoint);
  void addImpulse(Vector3 impulse);
  void addImpulseAtPosition(Vector3 impulse, Vector3 worldPoint);

  bool isSleeping() const;
  void wakeUp();

  // The collider this body moves; null while its object has none.
  Collider* collider() const { return collider_; }

  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider;
  friend class PhysicsWorld;

  // Applies mass, damping, gravity and the stored velocities to the Bullet body.
  void configure();
  // Puts a changed setting into effect.
  void refresh();
  bool dynamicInWorld() const;

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  // Velocities while the body has no collider in the world.
  Vector3 velocity_{};
  Vector3 angularVelocity_{};

  Collider* collider_ = nullptr;
  std::int32_t slot_ = -1;
  // The pose last written to the transform, so that the write-back is not taken for a move.
  Vector3 writtenPosition_{};
  Quaternion writtenRotation_{};
  bool written_ = false;
};

}  // namespace engine::physics
