/*
 * Turns the player's controls into movement of a CharacterBody once per frame, and derives eye
 * height, lean, footsteps and fall damage from the result. Awake and Start prepare the audio
 * source, lean head and component handles; Update then reads the ground state, picks a stance,
 * resizes the capsule, moves the body, leans and plays steps, in that order. stance_ links these
 * steps: readStance sets the wish, applyHeight may take it back where there is no room, and move,
 * updateLean and footsteps follow what is left.
 */
#include "platform/shooter/player_motor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/shooter_hooks.h"

namespace engine::shooter {
namespace {

// Sizes the built lean collider and is also the clearance leanRoom keeps from a wall, so that
// sphere stops at the wall instead of entering it.
constexpr float kLeanHeadRadius = 0.2f;
// Below this height change a stance counts as reached.
constexpr float kHeightEpsilon = 0.005f;

// A soft step on earth: a short burst of low, decaying noise, made once.
std::shared_ptr<const AudioClip> builtInStep() {
  // The static local builds the clip on the first call and hands out the same one afterwards.
  static const std::shared_ptr<const AudioClip> clip = [] {
    constexpr int kRate = 22050;
    constexpr int kLength = kRate / 9;
    std::vector<float> samples(static_cast<std::size_t>(kLength));
    std::uint32_t seed = 0x9E3779B9u;
    float low = 0;
    for (int i = 0; i < kLength; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The top 24 bits of the seed fit a float exactly and map to -1 up to just below 1.
      const float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
      low += (noise - low) * 0.18f;
      const float t = static_cast<float>(i) / kRate;
      // At the last sample t is about 0.11 s and the envelope exp(-4.2) is near 0.015, so the clip
      // fades out instead of ending in a click.
      samples[static_cast<std::size_t>(i)] = low * std::exp(-t * 38.0f) * 0.9f;
    }
    return AudioClip::create("PlayerMotor footstep", kRate, 1, std::move(samples));
  }();
  return clip;
}

// Without a hook the volume is 0, which keeps playStep silent.
float effectsVolume() {
  const auto& hook = ShooterHooks::current().effectsVolume;
  return hook ? std::clamp(hook(), 0.0f, 1.0f) : 0.0f;
}

// Horizontal unit direction of v. A vector pointing almost straight up or down gives zero, which
// avoids dividing by a tiny length.
Vector3 flat(Vector3 v) {
  v.y = 0;
  const float length = v.magnitude();
  return length > 1e-5f ? v / length : Vector3{};
}

}  // namespace

physics::CharacterBody* PlayerMotor::body() const {
  return body_.get();
}

physics::CapsuleCollider* PlayerMotor::capsule() const {
  const physics::CharacterBody* body = body_.get();
  return body != nullptr ? body->capsule() : nullptr;
}

float PlayerMotor::bodyHeight() const {
  const physics::CapsuleCollider* shape = capsule();
  return shape != nullptr ? shape->height() : 0.0f;
}

void PlayerMotor::releaseCarriedObject() {
  dropTime_ = Time::time();
}

Transform* PlayerMotor::usualParent() const {
  const PlayerAvatar* avatar = avatar_.get();
  // Null stands for a detached player as well as for a main object that is not set.
  if (avatar != nullptr && avatar->detachedRoot()) {
    return nullptr;
  }
  GameObject* root = mainObject.get();
  return root != nullptr ? &root->transform() : nullptr;
}

void PlayerMotor::Awake() {
  // A mainObject set by the scene wins; the parent is only the fallback.
  if (!mainObject && gameObject().parent() != nullptr) {
    mainObject = gameObject().parent();
  }
  AudioSource* audio = gameObject().getComponent<AudioSource>();
  if (audio == nullptr) {
    audio = &gameObject().addComponent<AudioSource>();
    audio->setPlayOnAwake(false);
  }
  audio_ = audio;
  if (!leanObject) {
    makeLeanObject();
  } else if (!leanCollider) {
    leanCollider = leanObject->getComponent<physics::Collider>();
  }
}

void PlayerMotor::Start() {
  body_ = gameObject().getComponent<physics::CharacterBody>();
  avatar_ = gameObject().getComponent<PlayerAvatar>();
  input_ = gameObject().getComponent<InputBindings>();
  if (!body_) {
    Log::warning("PlayerMotor on " + gameObject().path() +
                 ": no CharacterBody on the object; the player cannot move");
  }
  if (physics::CharacterBody* body = body_.get(); body != nullptr && body->capsule() != nullptr) {
    body->setHeight(standingHeight);
  }
  // Measured from the capsule's centre: 1.8 * 0.5 - 0.12 = 0.78 with the default heights.
  eyeHeightTarget_ = standingHeight * 0.5f - eyeBelowTop;
}

// Clears the velocity handed to the body, since Update no longer refreshes it while disabled.
// Stance and lean are kept.
void PlayerMotor::OnDisable() {
  if (physics::CharacterBody* body = body_.get()) {
    body->setMoveVelocity({});
  }
  velocity_ = {};
  sprinting_ = false;
  moving_ = false;
}

void PlayerMotor::Update() {
  physics::CharacterBody* body = body_.get();
  const float deltaTime = Time::deltaTime();
  // The steps below use body_ without a test of their own, so this return guards them all.
  if (body == nullptr || body->capsule() == nullptr || deltaTime <= 0) {
    return;
  }
  const PlayerAvatar* avatar = avatar_.get();
  const bool alive = avatar == nullptr || !avatar->isDead();

  grounded_ = body->isGrounded();
  fallingDistance_ = body->fallDistance();
  // A landing ends the jump. If none is reported, being grounded ends it too, but only after 0.25
  // s, because the ground flag can still be set just after take-off.
  if (const auto landing = body->takeLanding()) {
    jumping_ = false;
    land(*landing);
  } else if (jumping_ && grounded_ && Time::time() > jumpTime_ + 0.25f) {
    jumping_ = false;
  }

  // The stance comes first because height, top speed, sprint and lean depend on it; move precedes
  // updateLean, which reads the new sprinting_.
  readStance(alive);
  applyHeight(deltaTime);
  move(alive, deltaTime);
  updateLean(alive, deltaTime);

  landingDip_ = Mathf::MoveTowards(landingDip_, 0, 0.8f * deltaTime);
  const float height = body->height();
  // Uses the stance's final height but the capsule's present centre, so the eye's goal above the
  // feet jumps at once while the capsule is still changing. Going from 1.8 to crouching, the
  // target is 1.2 - 0.12 - 0.9 = 0.18 at first and 0.48 when the capsule reaches 1.2; both are
  // 1.08 above the feet.
  eyeHeightTarget_ = heightOf(stance_) - eyeBelowTop - height * 0.5f - landingDip_;
  if (GameObject* head = leanObject.get()) {
    // The dip is added back, so a landing lowers the camera's target but not the lean head.
    head->transform().setPosition(transform().position() + transform().right() * leanOffset_ +
                                  Vector3::up() * (eyeHeightTarget_ + landingDip_));
  }
  footsteps(deltaTime);
}

float PlayerMotor::heightOf(Stance stance) const {
  switch (stance) {
    case Stance::Crouching:
      return crouchingHeight;
    case Stance::Prone:
      return proneHeight;
    case Stance::Standing:
      break;
  }
  return standingHeight;
}

PlayerMotor::Stance PlayerMotor::stanceOfHeight(float height) const {
  if (height <
      std::max(crouchingHeight, 2 * body_->radius() + 2 * kHeightEpsilon) - kHeightEpsilon) {
    return Stance::Prone;
  }
  if (height < standingHeight - kHeightEpsilon) {
    return Stance::Crouching;
  }
  return Stance::Standing;
}

void PlayerMotor::readStance(bool alive) {
  InputBindings* input = input_.get();
  // A dead player keeps the stance he had, while a swimming one is put upright.
  if (!alive || input == nullptr || swimming_) {
    if (swimming_) {
      stance_ = Stance::Standing;
    }
    return;
  }
  // The tests run in turn on the same stance_, so a later key builds on an earlier one: crouch and
  // prone pressed together while standing end in prone.
  if (input->pressed(ControlAction::Crouch)) {
    stance_ = stance_ == Stance::Crouching ? Stance::Standing : Stance::Crouching;
  }
  if (input->pressed(ControlAction::Prone)) {
    stance_ = stance_ == Stance::Prone ? Stance::Standing : Stance::Prone;
  }
  if (input->held(ControlAction::Sprint) && stance_ != Stance::Standing && input->moveY() > 0.3f) {
    stance_ = Stance::Standing;
  }
  if (input->pressed(ControlAction::Jump)) {
    if (stance_ == Stance::Prone) {
      stance_ = Stance::Crouching;
    } else if (stance_ == Stance::Crouching) {
      stance_ = Stance::Standing;
    } else if (grounded_ && body_->jump(jumpSpeed)) {
      jumping_ = true;
      jumpTime_ = Time::time();
      playStep(0.6f);
    }
  }
}

void PlayerMotor::applyHeight(float deltaTime) {
  physics::CharacterBody& body = *body_;
  const float current = body.height();
  // A capsule is never shorter than it is wide.
  const float wanted = std::max(heightOf(stance_), 2 * body.radius() + kHeightEpsilon);
  if (std::fabs(current - wanted) <= kHeightEpsilon) {
    return;
  }
  // The floor of 0.1 keeps stance changes going when stanceSpeed is 0 or negative. At 3 m/s,
  // standing to crouching takes 0.2 s.
  const float next = Mathf::MoveTowards(current, wanted, std::max(stanceSpeed, 0.1f) * deltaTime);
  // When growth is refused, the wish falls back to the stance matching the height reached. Blocked
  // at 1.4 on the way up, the player is crouching again and shrinks to 1.2 on later frames.
  if (!body.setHeight(next) && next > current) {
    // No room to stand up here.
    stance_ = stanceOfHeight(current);
  }
}

void PlayerMotor::move(bool alive, float deltaTime) {
  physics::CharacterBody& body = *body_;
  InputBindings* input = input_.get();
  // Without live input the axes are zero, so the player slows down through the acceleration limit
  // below instead of stopping dead.
  const Vector2 axes = alive && input != nullptr ? input->moveAxes() : Vector2{};
  strafeInput_ = axes.x;
  forwardInput_ = axes.y;

  const PlayerAvatar* avatar = avatar_.get();
  const bool aiming = avatar != nullptr && avatar->zoomed();
  const bool firing = input != nullptr && alive && input->held(ControlAction::Fire);
  sprinting_ = alive && input != nullptr && input->held(ControlAction::Sprint) &&
               forwardInput_ > 0.3f && grounded_ && stance_ == Stance::Standing && !swimming_ &&
               !aiming && !firing;

  // The body faces the view, unless the camera orbits an idle player.
  const LookControl* look = avatar != nullptr ? avatar->look() : nullptr;
  // Turned before the direction is worked out, so this frame's movement already follows the new
  // yaw. Pitch is left out to keep the body upright.
  if (alive && look != nullptr && !look->idleOrbit) {
    transform().setRotation(Quaternion::Euler(0, look->yaw, 0));
  }

  float topSpeed = walkSpeed;
  if (swimming_) {
    topSpeed = swimSpeed;
  } else if (stance_ == Stance::Prone) {
    topSpeed = proneSpeed;
  } else if (stance_ == Stance::Crouching) {
    topSpeed = crouchSpeed;
  } else if (sprinting_) {
    topSpeed = sprintSpeed;
  }
  // Applies on top of the stance's speed: walking backwards gives 3.5 * 0.75 = 2.625 m/s.
  if (forwardInput_ < 0) {
    topSpeed *= backwardFactor;
  }
  const Vector3 direction =
      flat(transform().right()) * axes.x + flat(transform().forward()) * axes.y;
  const Vector3 wanted = direction * topSpeed;
  // On the ground walking speed is reached in 3.5 / 20 = 0.175 s; in the air the rate is 6, so a
  // jump mostly keeps its course.
  const float rate = acceleration * (grounded_ ? 1.0f : airControl);
  velocity_ = Vector3::MoveTowards(velocity_, wanted, rate * deltaTime);
  body.setMoveVelocity(velocity_);

  Vector3 actual = body.velocity();
  actual.y = 0;
  speed_ = actual.magnitude();
  // Needs real motion as well as commanded motion: pushing against a wall or being shoved while
  // idle does not count as moving.
  moving_ = speed_ > 0.15f && velocity_.sqrMagnitude() > 0.01f;
}

void PlayerMotor::updateLean(bool alive, float deltaTime) {
  InputBindings* input = input_.get();
  const bool canLean = alive && input != nullptr && grounded_ && !sprinting_ &&
                       stance_ != Stance::Prone && !swimming_;
  float wanted = 0;
  if (canLean) {
    // Both keys held cancel out to 0.
    wanted = (input->held(ControlAction::LeanRight) ? 1.0f : 0.0f) -
             (input->held(ControlAction::LeanLeft) ? 1.0f : 0.0f);
  }
  leanAmount_ = Mathf::MoveTowards(leanAmount_, wanted, leanSpeed * deltaTime);
  if (std::fabs(leanAmount_) < 1e-4f) {
    leanAmount_ = 0;
    leanOffset_ = 0;
    return;
  }
  const float side = leanAmount_ > 0 ? 1.0f : -1.0f;
  // Only the offset is cut by a wall, not leanAmount_. Half a lean wants 0.225 m, but with 0.1 m
  // of room the head moves 0.1 m.
  const float reach = std::min(std::fabs(leanAmount_) * leanDistance, leanRoom(side));
  leanOffset_ = side * reach;
}

void PlayerMotor::land(float fallen) {
  if (fallen > 0.4f) {
    // A 2 m fall dips the eyes 0.08 m; the cap of 0.2 is met at 5 m.
    landingDip_ = std::min(0.2f, fallen * 0.04f);
    playStep(std::min(1.5f, 0.6f + fallen * 0.25f));
  }
  if (fallen > fallDamageHeight) {
    if (PlayerAvatar* avatar = avatar_.get()) {
      DamageInfo damage;
      // Only the height beyond the limit counts: a 6 m fall costs (6 - 4) * 12 = 24.
      damage.amount = (fallen - fallDamageHeight) * fallDamagePerMeter;
      damage.kind = DamageKind::Fall;
      damage.point = transform().position();
      damage.direction = Vector3::down();
      avatar->ApplyDamage(damage);
    }
  }
}

void PlayerMotor::footsteps(float deltaTime) {
  if (!moving_ || !grounded_ || swimming_) {
    stepDistance_ = 0;
    return;
  }
  float stride = strideLength;
  float volume = 1;
  if (sprinting_) {
    stride *= 1.25f;
    volume = 1.3f;
  } else if (stance_ != Stance::Standing) {
    stride *= 0.75f;
    volume = 0.45f;
  }
  // Counts distance really covered, so the rhythm follows speed: walking at 3.5 m/s gives a step
  // about every 0.49 s, sprinting at 6 m/s one every 0.35 s.
  stepDistance_ += speed_ * deltaTime;
  // The minimum of 0.2 m prevents a step on every frame when strideLength is 0.
  if (stepDistance_ >= std::max(stride, 0.2f)) {
    stepDistance_ = 0;
    playStep(volume);
  }
}

void PlayerMotor::playStep(float volumeScale) {
  AudioSource* audio = audio_.get();
  const float volume = effectsVolume() * footstepVolume * volumeScale;
  // Written as a negation so that a NaN volume is turned away too.
  if (audio == nullptr || !(volume > 0)) {
    return;
  }
  Random& random = Engine::current().random();
  std::shared_ptr<const AudioClip> clip;
  if (footstepSounds.empty()) {
    clip = builtInStep();
  } else {
    clip = footstepSounds[static_cast<std::size_t>(
        random.range(0, static_cast<int>(footstepSounds.size())))];
  }
  audio->setPitch(random.range(0.9f, 1.1f));
  audio->PlayOneShot(clip, std::min(volume, 1.0f));
}

void PlayerMotor::makeLeanObject() {
  GameObject& head = gameObject().addChild("LeanPoint");
  // Shares the player's layer, so layer masks treat the head like the body.
  head.setLayer(gameObject().layer());
  head.transform().setLocalPosition({0, standingHeight * 0.5f - eyeBelowTop, 0});
  auto& collider = head.addComponent<physics::SphereCollider>();
  collider.setRadius(kLeanHeadRadius);
  leanObject = &head;
  leanCollider = &collider;
}

// Casts a ray sideways from the eyes, at the height Update stored last frame. Its length adds the
// head radius, to find walls that the head's side would touch.
float PlayerMotor::leanRoom(float side) const {
  if (!physics::PhysicsWorld::exists()) {
    return leanDistance;
  }
  const Vector3 eye = transform().position() + Vector3::up() * eyeHeightTarget_;
  const Vector3 across = flat(transform().right()) * side;
  float room = leanDistance;
  // All hits are needed, since the player's own colliders may come before the wall. A wall at 0.5
  // leaves 0.3 of room, one at 0.1 leaves none.
  for (const physics::RaycastHit& hit : physics::PhysicsWorld::current().raycastAll(
           eye, across, leanDistance + kLeanHeadRadius, physics::LayerMask::everything(),
           physics::TriggerQuery::Ignore)) {
    if (!ownCollider(hit.collider)) {
      room = std::min(room, std::max(0.0f, hit.distance - kLeanHeadRadius));
    }
  }
  return room;
}

bool PlayerMotor::ownCollider(const physics::Collider* collider) const {
  return collider != nullptr && collider->transform().isChildOf(transform());
}

// Settings and object references only; running state such as the stance is left out.
// registerPlayerComponents lists the same members, so a change here belongs there too.
ENGINE_DESCRIBE(PlayerMotor) {
  c.field(ENGINE_MEMBER(walkSpeed))
      .field(ENGINE_MEMBER(sprintSpeed))
      .field(ENGINE_MEMBER(crouchSpeed))
      .field(ENGINE_MEMBER(proneSpeed))
      .field(ENGINE_MEMBER(swimSpeed))
      .field(ENGINE_MEMBER(backwardFactor))
      .field(ENGINE_MEMBER(acceleration))
      .field(ENGINE_MEMBER(airControl))
      .field(ENGINE_MEMBER(jumpSpeed))
      .field(ENGINE_MEMBER(standingHeight))
      .field(ENGINE_MEMBER(crouchingHeight))
      .field(ENGINE_MEMBER(proneHeight))
      .field(ENGINE_MEMBER(stanceSpeed))
      .field(ENGINE_MEMBER(eyeBelowTop))
      .field(ENGINE_MEMBER(eyeDampingTime))
      .field(ENGINE_MEMBER(leanDistance))
      .field(ENGINE_MEMBER(leanSpeed))
      .field(ENGINE_MEMBER(strideLength))
      .field(ENGINE_MEMBER(footstepVolume))
      .field(ENGINE_MEMBER(footstepSounds))
      .field(ENGINE_MEMBER(fallDamageHeight))
      .field(ENGINE_MEMBER(fallDamagePerMeter))
      .field(ENGINE_MEMBER(leanObject))
      .field(ENGINE_MEMBER(leanCollider))
      .field(ENGINE_MEMBER(mainObject))
      .operation(ENGINE_MEMBER(releaseCarriedObject));
}

}  // namespace engine::shooter
