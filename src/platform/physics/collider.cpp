/*
 * Ties a collider component to the physics world: enabling registers it, disabling or destroying
 * it unregisters it, and a changed property rebuilds it while it is registered. The world_ pointer
 * decides whether there is anything to rebuild or leave. The destructor also clears the pointers
 * that other colliders, the Rigidbody and the CharacterBody hold to this object.
 */
#include "platform/physics/collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cstdio>

#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/character_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_ != nullptr) {
    world_->unregisterCollider(*this);
  }
  // Each ignored pair is stored on both sides, so the other side must drop this pointer or it
  // would dangle.
  for (Collider* other : ignored_) {
    std::erase(other->ignored_, this);
  }
  if (body_ != nullptr) {
    body_->collider_ = nullptr;
  }
  if (character_ != nullptr) {
    character_->capsule_ = nullptr;
  }
}

void Collider::setCenter(Vector3 center) {
  center_ = center;
  shapeChanged();
}

void Collider::setIsTrigger(bool trigger) {
  // Setting the same value again costs no rebuild.
  if (trigger == isTrigger_) {
    return;
  }
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::OnEnable() {
  if (PhysicsWorld::exists()) {
    PhysicsWorld::current().registerCollider(*this);
  }
}

void Collider::OnDisable() {
  if (world_ != nullptr) {
    world_->unregisterCollider(*this);
  }
}

void Collider::shapeChanged() {
  // Without a world the new value is only stored; there is no registered shape to replace.
  if (world_ != nullptr) {
    world_->rebuild(*this);
  }
}

std::string Collider::text(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

std::string Collider::text(Vector3 value) {
  char buffer[96];
  // %g prints up to six significant digits and drops trailing zeros, so 1.0f reads as 1.
  std::snprintf(buffer, sizeof buffer, "(%g, %g, %g)", static_cast<double>(value.x),
                static_cast<double>(value.y), static_cast<double>(value.z));
  return buffer;
}

ENGINE_DESCRIBE(Collider) {
  c.property(ENGINE_MEMBER(center), &Collider::setCenter)
      .property(ENGINE_MEMBER(isTrigger), &Collider::setIsTrigger);
}

}  // namespace engine::physics
