#include "platform/physics/character_body.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"

namespace engine::physics {
namespace {

constexpr Vector3 kUp = Vector3::up();
constexpr int kSlideIterations = 4;
constexpr int kDepenetrations = 4;
// Overlaps this shallow are rounding, not something to push out of.
constexpr float kOverlapTolerance = 1e-3f;
constexpr float kTinyMove = 1e-5f;
// How far beyond a step's edge the body looks for the step's flat top.
constexpr float kEdgeReach = 0.02f;

}  // namespace

CharacterBody::~CharacterBody() {
  release();
}

void CharacterBody::OnEnable() {
  capsule_ = gameObject().getComponent<CapsuleCollider>();
  if (capsule_ == nullptr) {
    Log::error("CharacterBody on " + gameObject().path() +
               " needs a CapsuleCollider on the same object; it stays where it is");
    return;
  }
  capsule_->character_ = this;
  if (capsule_->world_ != nullptr) {
    capsule_->world_->rebuild(*capsule_);
  }
  if (PhysicsWorld::exists()) {
    PhysicsWorld::current().addCharacter(*this);
  }
  grounded_ = true;
  verticalSpeed_ = 0;
  jumpSpeed_ = 0;
  velocity_ = {};
  landing_.reset();
}

void CharacterBody::OnDisable() {
  release();
}

void CharacterBody::release() {
  if (world_ != nullptr) {
    world_->removeCharacter(*this);
  }
  if (capsule_ != nullptr) {
    capsule_->character_ = nullptr;
    if (capsule_->world_ != nullptr) {
      capsule_->world_->rebuild(*capsule_);
    }
    capsule_ = nullptr;
  }
}

void CharacterBody::setSlopeLimit(float degrees) {
  slopeLimit_ = Mathf::Clamp(degrees, 0.0f, 90.0f);
}

void CharacterBody::setStepOffset(float height) {
  stepOffset_ = std::max(0.0f, height);
}

void CharacterBody::setSkinWidth(float width) {
  skinWidth_ = std::max(0.0f, width);
}

float CharacterBody::height() const {
  return capsule_ != nullptr ? capsule_->height() : 0.0f;
}

float CharacterBody::radius() const {
  return capsule_ != nullptr ? capsule_->radius() : 0.0f;
}

void CharacterBody::setMoveVelocity(Vector3 velocity) {
  moveVelocity_ = {velocity.x, 0, velocity.z};
}

bool CharacterBody::jump(float speed) {
  if (!grounded_ || !(speed > 0.0f)) {
    return false;
  }
  jumpSpeed_ = speed;
  return true;
}

float CharacterBody::fallDistance() const {
  return grounded_ || capsule_ == nullptr ? 0.0f : std::max(0.0f, highest_ - capsuleCenter().y);
}

std::optional<float> CharacterBody::takeLanding() {
  std::optional<float> landing = landing_;
  landing_.reset();
  return landing;
}

bool CharacterBody::setHeight(float height) {
  if (capsule_ == nullptr) {
    return false;
  }
  if (!(height > 0.0f)) {
    Log::error("CharacterBody on " + gameObject().path() + ": a height of " +
               std::to_string(height) + " is not above zero; the height stays " +
               std::to_string(capsule_->height()));
    return false;
  }
  const float change = (height - capsule_->height()) * std::fabs(capsule_->scale_.y);
  const Vector3 center = capsuleCenter();
  if (change > 0.0f && world_ != nullptr) {
    RaycastHit hit;
    if (world_->sweep(*capsule_, center, kUp * (change + skinWidth_), hit)) {
      return false;
    }
  }
  capsule_->setHeight(height);
  placeCapsule(center + kUp * (change * 0.5f));
  return true;
}

Vector3 CharacterBody::capsuleCenter() const {
  const Transform& t = transform();
  return t.position() + t.rotation() * Vector3::Scale(capsule_->center(), capsule_->scale_);
}

void CharacterBody::placeCapsule(Vector3 center) {
  Transform& t = transform();
  t.setPosition(center - t.rotation() * Vector3::Scale(capsule_->center(), capsule_->scale_));
  if (world_ != nullptr) {
    world_->pushTransform(*capsule_);
  }
}

bool CharacterBody::walkable(Vector3 normal) const {
  return normal.y >= std::cos(slopeLimit_ * Mathf::Deg2Rad) - 1e-4f;
}

float CharacterBody::moveStraight(Vector3& center, Vector3 delta, RaycastHit& hit,
                                  bool& blocked) const {
  const float length = delta.magnitude();
  blocked = false;
  if (length < kTinyMove) {
    return 0.0f;
  }
  const Vector3 direction = delta / length;
  // Look a skin further so that the body stops a skin short of the surface.
  if (world_->sweep(*capsule_, center, direction * (length + skinWidth_), hit)) {
    blocked = true;
    const float moved = std::clamp(hit.distance - skinWidth_, 0.0f, length);
    center += direction * moved;
    return moved;
  }
  center += delta;
  return length;
}

void CharacterBody::slide(Vector3& center, Vector3 delta, bool verticalWalls,
                          std::uint8_t& flags) const {
  const Vector3 wanted = delta;
  for (int i = 0; i < kSlideIterations && delta.magnitude() > kTinyMove; ++i) {
    RaycastHit hit;
    bool blocked = false;
    const float moved = moveStraight(center, delta, hit, blocked);
    if (!blocked) {
      return;
    }
    flags |= kSides;
    Vector3 normal = hit.normal;
    if (verticalWalls && !walkable(normal)) {
      normal = Vector3{normal.x, 0, normal.z}.normalized();
      if (normal.sqrMagnitude() == 0.0f) {
        return;
      }
    }
    const Vector3 rest = delta - delta.normalized() * moved;
    delta = rest - normal * Vector3::Dot(rest, normal);
    // Never slide back against the wanted direction (corners).
    if (Vector3::Dot(delta, wanted) <= 0.0f) {
      return;
    }
  }
}

bool CharacterBody::standable(const RaycastHit& ground, Vector3 center, Vector3 horizontal,
                              float highestEdge) const {
  if (walkable(ground.normal)) {
    return true;
  }
  // Rolling off a ledge, or touching the edge of something too tall, is no footing.
  Vector3 outward{ground.point.x - center.x, 0, ground.point.z - center.z};
  outward = outward.normalized();
  if (ground.point.y > highestEdge || Vector3::Dot(outward, horizontal) <= 0.0f) {
    return false;
  }
  const Vector3 above = ground.point + outward * kEdgeReach + kUp * (2.0f * kEdgeReach);
  RaycastHit top;
  return world_->probe(*capsule_, above, kUp * (-4.0f * kEdgeReach), top) && walkable(top.normal);
}

CharacterBody::Outcome CharacterBody::attempt(Vector3 center, Vector3 horizontal, float rise,
                                              float lift) const {
  Outcome outcome;
  const float feet = center.y - std::fabs(capsule_->scale_.y) * capsule_->height() * 0.5f;
  // Only a body on the ground steps up onto an edge; in the air an edge above the feet is no
  // footing, or a jump would land on the rim of a wall and walk on over it.
  const float highestEdge = feet + (grounded_ ? stepOffset_ : 0.0f) + skinWidth_;
  RaycastHit hit;
  bool blocked = false;
  float lifted = 0.0f;
  if (lift > 0.0f) {
    lifted = moveStraight(center, kUp * lift, hit, blocked);
  } else if (rise > 0.0f) {
    moveStraight(center, kUp * rise, hit, blocked);
    if (blocked) {
      outcome.flags |= kAbove;
    }
  }
  slide(center, horizontal, true, outcome.flags);
  // Down again over the lift, then the fall, or as far as a step to keep to the ground.
  const float fall = std::max(0.0f, -rise);
  const float drop = lifted + fall + (grounded_ ? stepOffset_ : 0.0f);
  const float dropped = moveStraight(center, kUp * -drop, hit, blocked);
  if (blocked) {
    outcome.flags |= kBelow;
  }
  if (blocked && standable(hit, center, horizontal, highestEdge)) {
    outcome.grounded = true;
  } else if (blocked && fall > 0.0f) {
    // Falling onto ground too steep to stand on: slide the rest of the way down along it.
    const Vector3 rest = kUp * -(drop - dropped);
    slide(center, rest - hit.normal * Vector3::Dot(rest, hit.normal), false, outcome.flags);
  } else if (fall == 0.0f) {
    // Nothing to stand on within a step (a drop, a ledge's rim): undo the reach for the ground;
    // the fall starts from here on the next step.
    center += kUp * std::max(0.0f, dropped - lifted);
  }
  outcome.center = center;
  return outcome;
}

void CharacterBody::step(float seconds) {
  if (capsule_ == nullptr || !capsule_->inWorld()) {
    return;
  }
  // Something moved into the body, or it was put inside something: push it out first.
  Vector3 start = capsuleCenter();
  for (int i = 0; i < kDepenetrations; ++i) {
    const Vector3 push = world_->penetration(*capsule_, kOverlapTolerance, skinWidth_);
    if (push.sqrMagnitude() == 0.0f) {
      break;
    }
    start += push;
    placeCapsule(start);
  }
  if (grounded_ && jumpSpeed_ > 0.0f) {
    verticalSpeed_ = jumpSpeed_;
    grounded_ = false;
    highest_ = start.y;
  }
  jumpSpeed_ = 0.0f;
  if (!grounded_) {
    verticalSpeed_ += world_->gravity().y * seconds;
  }
  const Vector3 horizontal = moveVelocity_ * seconds;
  const float rise = grounded_ ? 0.0f : verticalSpeed_ * seconds;
  const bool stepping = grounded_ && stepOffset_ > 0.0f && horizontal.sqrMagnitude() > 0.0f;

  Outcome outcome = attempt(start, horizontal, rise, stepping ? stepOffset_ : 0.0f);
  if (stepping && !outcome.grounded) {
    // Lifting over a step led nowhere to stand (a steep slope, a drop): move without the lift.
    outcome = attempt(start, horizontal, rise, 0.0f);
  }

  const bool wasGrounded = grounded_;
  grounded_ = outcome.grounded;
  flags_ = outcome.flags;
  if ((flags_ & kAbove) != 0 && verticalSpeed_ > 0.0f) {
    verticalSpeed_ = 0.0f;
  }
  if (grounded_) {
    verticalSpeed_ = 0.0f;
    if (!wasGrounded) {
      landing_ = std::max(0.0f, highest_ - outcome.center.y);
    }
  } else {
    highest_ = wasGrounded ? start.y : std::max(highest_, outcome.center.y);
  }
  velocity_ = (outcome.center - start) / seconds;
  placeCapsule(outcome.center);
}

ENGINE_DESCRIBE(CharacterBody) {
  c.property(ENGINE_MEMBER(slopeLimit), &CharacterBody::setSlopeLimit)
      .property(ENGINE_MEMBER(stepOffset), &CharacterBody::setStepOffset)
      .property(ENGINE_MEMBER(skinWidth), &CharacterBody::setSkinWidth);
}

}  // namespace engine::physics
