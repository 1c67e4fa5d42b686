/*
 * Ties a body to one collider of its object and passes settings, velocities and forces on to that
 * collider's Bullet body. The link has two ends, collider_ here and body_ on the collider;
 * OnEnable sets both and OnDisable clears both. Settings are kept in fields, so they outlast the
 * Bullet body: mass, kinematic and gravity changes have the world rebuild the collider, while
 * damping and velocities are written straight to a live body. Forces and impulses are not stored,
 * so without a dynamic body in the world they do nothing.
 */
#include "platform/physics/rigidbody.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine::physics {

Rigidbody::~Rigidbody() {
  if (collider_ != nullptr) {
    collider_->body_ = nullptr;
  }
}

void Rigidbody::OnEnable() {
  if (collider_ == nullptr) {
    const auto components = gameObject().components();
    for (const auto& component : components) {
      auto* collider = dynamic_cast<Collider*>(component.get());
      // The first match in component order wins. A collider that already has a body is passed
      // over, so two bodies on one object cannot claim the same collider.
      if (collider != nullptr && !collider->isDestroyed() && collider->enabled() &&
          collider->body_ == nullptr && collider->canBeDynamic()) {
        collider_ = collider;
        collider->body_ = this;
        break;
      }
    }
  }
  refresh();
}

void Rigidbody::OnDisable() {
  Collider* collider = collider_;
  if (collider == nullptr) {
    return;
  }
  PhysicsWorld* world = collider->world_;
  if (world != nullptr) {
    // The collider leaves the world while the link still stands and is rebuilt after the link is
    // cut, so the rebuild sees a collider without a body.
    world->extract(*collider);
  }
  collider->body_ = nullptr;
  collider_ = nullptr;
  if (world != nullptr) {
    world->rebuild(*collider);
  }
}

void Rigidbody::refresh() {
  if (collider_ != nullptr && collider_->world_ != nullptr) {
    collider_->world_->rebuild(*collider_);
  }
}

bool Rigidbody::dynamicInWorld() const {
  // The methods below dereference object_ on the strength of this check. configure() does not make
  // it, so it needs a linked collider that already has its Bullet object and shape.
  return collider_ != nullptr && slot_ >= 0;
}

void Rigidbody::configure() {
  btRigidBody& object = *collider_->object_;
  btVector3 inertia(0, 0, 0);
  // Inertia depends on both shape and mass: a sphere of mass 2 and radius 0.5 gets 0.4 * 2 * 0.25
  // = 0.2 on each axis.
  collider_->shape_->calculateLocalInertia(mass_, inertia);
  object.setMassProps(mass_, inertia);
  // Bullet keeps a world-space inertia tensor derived from the local one, so it must be refreshed
  // after the mass properties change.
  object.updateInertiaTensor();
  object.setDamping(drag_, angularDrag_);
  if (useGravity_) {
    object.setFlags(object.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    // The flag stops the world from handing its gravity to this body, but leaves a gravity already
    // set in place, hence the zero below.
    object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    object.setGravity(btVector3(0, 0, 0));
  }
  object.setLinearVelocity(toBt(velocity_));
  object.setAngularVelocity(toBt(angularVelocity_));
}

void Rigidbody::setMass(float mass) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(mass > 0.0f)) {
    Log::error("Rigidbody on " + gameObject().path() + ": a mass of " + std::to_string(mass) +
               " is not above zero; it stays " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  refresh();
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (kinematic != isKinematic_) {
    isKinematic_ = kinematic;
    refresh();
  }
}

void Rigidbody::setUseGravity(bool gravity) {
  if (gravity != useGravity_) {
    useGravity_ = gravity;
    refresh();
  }
}

void Rigidbody::setDrag(float drag) {
  drag_ = drag;
  if (dynamicInWorld()) {
    collider_->object_->setDamping(drag_, angularDrag_);
  }
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = drag;
  if (dynamicInWorld()) {
    collider_->object_->setDamping(drag_, angularDrag_);
  }
}

Vector3 Rigidbody::velocity() const {
  return dynamicInWorld() ? fromBt(collider_->object_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vector3 velocity) {
  // The field is set even when a live body takes the value, since configure() starts the next
  // Bullet body from it.
  velocity_ = velocity;
  if (dynamicInWorld()) {
    collider_->object_->setLinearVelocity(toBt(velocity));
    // Bullet does not move a sleeping body, so without waking it the new velocity would not show.
    collider_->object_->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return dynamicInWorld() ? fromBt(collider_->object_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 velocity) {
  angularVelocity_ = velocity;
  if (dynamicInWorld()) {
    collider_->object_->setAngularVelocity(toBt(velocity));
    collider_->object_->activate(true);
  }
}

void Rigidbody::addForce(Vector3 force) {
  if (dynamicInWorld()) {
    collider_->object_->applyCentralForce(toBt(force));
    collider_->object_->activate(true);
  }
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint) {
  if (dynamicInWorld()) {
    btRigidBody& object = *collider_->object_;
    // Bullet wants the point relative to the center of mass. With the body at (0, 1, 0), a force
    // (10, 0, 0) at (0, 2, 0) has the arm (0, 1, 0) and the torque (0, 0, -10).
    object.applyForce(toBt(force), toBt(worldPoint) - object.getCenterOfMassPosition());
    object.activate(true);
  }
}

void Rigidbody::addImpulse(Vector3 impulse) {
  if (dynamicInWorld()) {
    collider_->object_->applyCentralImpulse(toBt(impulse));
    collider_->object_->activate(true);
  }
}

void Rigidbody::addImpulseAtPosition(Vector3 impulse, Vector3 worldPoint) {
  if (dynamicInWorld()) {
    btRigidBody& object = *collider_->object_;
    object.applyImpulse(toBt(impulse), toBt(worldPoint) - object.getCenterOfMassPosition());
    object.activate(true);
  }
}

bool Rigidbody::isSleeping() const {
  // A body that is kinematic or out of the world counts as not sleeping.
  return dynamicInWorld() && !collider_->object_->isActive();
}

void Rigidbody::wakeUp() {
  if (dynamicInWorld()) {
    collider_->object_->activate(true);
  }
}

ENGINE_DESCRIBE(Rigidbody) {
  c.property(ENGINE_MEMBER(mass), &Rigidbody::setMass)
      .property(ENGINE_MEMBER(isKinematic), &Rigidbody::setIsKinematic)
      .property(ENGINE_MEMBER(useGravity), &Rigidbody::setUseGravity)
      .property(ENGINE_MEMBER(drag), &Rigidbody::setDrag)
      .property(ENGINE_MEMBER(angularDrag), &Rigidbody::setAngularDrag);
}

}  // namespace engine::physics
