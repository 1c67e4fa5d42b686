/*
 * Keeps the player's hit points and life state, turns control input into weapon rack calls, and
 * lets other code find the current player. Awake publishes the avatar and secures an audio source;
 * Start then looks up the motor, bindings and rack, which may be missing and are tested before
 * use. Each Update works out the aim state first, passes it to the rack through driveWeapons, and
 * then handles the use control. Damage and healing are called from outside, and death shows the
 * death screen and tells the scene.
 */
#include "platform/shooter/player_avatar.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/events/scene_event_relay.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/vibrator.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/weapon_rack.h"

namespace engine::shooter {
namespace {

float effectsVolume() {
  const auto& hook = ShooterHooks::current().effectsVolume;
  // Without a hook the volume is 0, and playSound then plays nothing.
  return hook ? std::clamp(hook(), 0.0f, 1.0f) : 0.0f;
}

bool vibrationOn() {
  const auto& hook = ShooterHooks::current().vibrationOn;
  return hook && hook();
}

}  // namespace

PlayerAvatar* PlayerAvatar::active() {
  return active_.get();
}

PlayerAvatar* PlayerAvatar::resolve(const Handle<GameObject>& playerObject) {
  // A given object without an avatar yields null; the active player stands in only for an empty
  // handle.
  if (const GameObject* player = playerObject.get()) {
    return player->getComponent<PlayerAvatar>();
  }
  return active();
}

WeaponRack* PlayerAvatar::weaponRack() const {
  return rack_.get();
}

LookControl* PlayerAvatar::look() const {
  return look_.get();
}

PlayerMotor* PlayerAvatar::motor() const {
  return motor_.get();
}

InputBindings* PlayerAvatar::input() const {
  return input_.get();
}

void PlayerAvatar::attachLook(LookControl& look) {
  look_ = &look;
}

void PlayerAvatar::heal(float amount, bool playSound) {
  // The negated test also turns away an amount that is not a number, which `amount <= 0` would let
  // through.
  if (!(amount > 0)) {
    std::ostringstream text;
    text << "PlayerAvatar.heal: an amount of " << amount << " heals nothing";
    Log::warning(text.str());
    return;
  }
  // Keeps a dead player, whose hit points die() set to 0, from being revived. A living one at 0.5
  // is not healed either.
  if (hitPoints < 1) {
    return;
  }
  // Healing 25 at 90 of 100 gives 100, not 115.
  hitPoints = std::min(hitPoints + amount, maximumHitPoints);
  if (playSound) {
    // `this->` is needed because the parameter of the same name hides the method.
    this->playSound(healSound);
  }
}

void PlayerAvatar::ApplyDamage(const DamageInfo& damage) {
  if (dead_ || !(damage.amount > 0)) {
    return;
  }
  hitPoints -= damage.amount;
  lastDamageTime_ = Time::time();
  lastDamageDirection_ = damage.direction * -1.0f;
  if (vibrationOn()) {
    currentVibrator().vibrate();
  }
  // Returning after death keeps a hurt sound from playing over the death sound.
  if (hitPoints <= 0) {
    die();
    return;
  }
  if (!hurtSounds.empty()) {
    const int pick = Engine::current().random().range(0, static_cast<int>(hurtSounds.size()));
    playSound(hurtSounds[static_cast<std::size_t>(pick)]);
  }
}

void PlayerAvatar::detachFromRoot() {
  transform().setParent(nullptr, true);
  detachedRoot_ = true;
}

void PlayerAvatar::returnToRoot() {
  const PlayerMotor* motor = motor_.get();
  GameObject* root = motor != nullptr ? motor->mainObject.get() : nullptr;
  if (root == nullptr) {
    Log::warning("PlayerAvatar on " + gameObject().path() +
                 ": no main object to return to; it stays where it is");
    return;
  }
  transform().setParent(&root->transform(), true);
  detachedRoot_ = false;
}

void PlayerAvatar::face(float yaw, float pitch) {
  placedTime_ = Time::time();
  // fmod keeps the sign: 450 becomes 90 and -450 becomes -90.
  placedYaw_ = std::fmod(yaw, 360.0f);
  placedPitch_ = pitch;
  transform().setRotation(Quaternion::Euler(0, placedYaw_, 0));
  if (LookControl* look = look_.get()) {
    look->face(placedYaw_, placedPitch_);
  }
}

Vector3 PlayerAvatar::eyePosition() const {
  const PlayerMotor* motor = motor_.get();
  // Without a motor the eyes sit at the body's own position.
  return transform().position() +
         Vector3::up() * (motor != nullptr ? motor->eyeHeightTarget() : 0.0f);
}

Vector3 PlayerAvatar::viewForward() const {
  const LookControl* look = look_.get();
  return look != nullptr ? look->transform().forward() : transform().forward();
}

bool PlayerAvatar::useRay() {
  if (!physics::PhysicsWorld::exists()) {
    return false;
  }
  // Every hit is collected because the ray starts within the player's own body and may meet its
  // colliders first. The loop skips those and keeps the nearest of the rest, whatever order the
  // hits come in.
  const auto hits = physics::PhysicsWorld::current().raycastAll(
      eyePosition(), viewForward(), useDistance, physics::LayerMask{useLayers},
      physics::TriggerQuery::Ignore);
  const physics::RaycastHit* nearest = nullptr;
  for (const physics::RaycastHit& hit : hits) {
    if (hit.transform == nullptr || hit.transform->isChildOf(transform())) {
      continue;
    }
    if (nearest == nullptr || hit.distance < nearest->distance) {
      nearest = &hit;
    }
  }
  // The nearest object counts whatever it is, so a wall in front of a soldier is what the hook
  // receives.
  const auto& hook = ShooterHooks::current().useSoldier;
  return nearest != nullptr && hook && hook(nearest->transform->gameObject());
}

void PlayerAvatar::Awake() {
  active_ = this;
  AudioSource* audio = gameObject().getComponent<AudioSource>();
  if (audio == nullptr) {
    audio = &gameObject().addComponent<AudioSource>();
    audio->setPlayOnAwake(false);
  }
  audio_ = audio;
}

void PlayerAvatar::Start() {
  motor_ = gameObject().getComponent<PlayerMotor>();
  input_ = gameObject().getComponent<InputBindings>();
  if (GameObject* weapon = weaponObject.get()) {
    rack_ = weapon->getComponentInChildren<WeaponRack>(true);
  }
  // Missing parts are only logged: driveWeapons returns early without a rack or bindings.
  if (!rack_) {
    Log::warning("PlayerAvatar on " + gameObject().path() +
                 ": the weapon object has no WeaponRack; the player cannot fight");
  }
  if (!input_) {
    Log::warning("PlayerAvatar on " + gameObject().path() +
                 ": no InputBindings on the player; the controls do nothing");
  }
}

void PlayerAvatar::Update() {
  InputBindings* input = input_.get();
  // Set before driveWeapons, which hands this value to the rack in the same frame.
  zoomed_ = !dead_ && input != nullptr && input->held(ControlAction::Aim);
  driveWeapons();
  if (input != nullptr && input->pressed(ControlAction::Use)) {
    useRay();
  }
}

void PlayerAvatar::OnDestroy() {
  // An avatar that woke later may already have taken the place, and it must not be cleared by this
  // one's end.
  if (active_ == this) {
    active_.reset();
  }
}

void PlayerAvatar::die() {
  dead_ = true;
  zoomed_ = false;
  // Removes the overshoot: a hit of 30 at 10 hit points would otherwise leave -20.
  hitPoints = 0;
  playSound(deathSound);
  if (WeaponRack* rack = rack_.get()) {
    rack->setFireHeld(false);
    rack->setAiming(false);
  }
  if (GameObject* screen = deathScreen.get()) {
    screen->setActive(true);
  } else {
    Log::warning("PlayerAvatar on " + gameObject().path() + ": no death screen to show");
  }
  // Sent last, so listeners find the player already dead with 0 hit points.
  SceneEventRelay::notifyDeath(gameObject());
}

void PlayerAvatar::driveWeapons() {
  WeaponRack* rack = rack_.get();
  InputBindings* input = input_.get();
  if (rack == nullptr || input == nullptr) {
    return;
  }
  const bool sprinting = motor_ && motor_->sprinting();
  rack->setAiming(zoomed_);
  // Sprinting holds fire back even while the trigger is down; without a motor the player counts as
  // not sprinting.
  rack->setFireHeld(input->held(ControlAction::Fire) && !sprinting);
  if (input->pressed(ControlAction::Reload)) {
    rack->reload();
  }
  if (input->pressed(ControlAction::Melee)) {
    rack->melee();
  }
  if (input->pressed(ControlAction::Grenade)) {
    rack->throwGrenade();
  }
  // Next wins when both switches are pressed in one frame. Either way the aim latch is released
  // before the rack changes weapon.
  if (input->pressed(ControlAction::WeaponNext)) {
    input->releaseLatch(ControlAction::Aim);
    rack->nextWeapon();
  } else if (input->pressed(ControlAction::WeaponPrevious)) {
    input->releaseLatch(ControlAction::Aim);
    rack->previousWeapon();
  }
}

void PlayerAvatar::playSound(const std::shared_ptr<const AudioClip>& clip) {
  AudioSource* audio = audio_.get();
  const float volume = effectsVolume();
  // An unset clip is skipped quietly, so callers can pass the sound fields without checking them.
  if (audio != nullptr && clip != nullptr && volume > 0) {
    audio->PlayOneShot(clip, volume);
  }
}

ENGINE_DESCRIBE(PlayerAvatar) {
  c.field(ENGINE_MEMBER(hitPoints))
      .field(ENGINE_MEMBER(maximumHitPoints))
      .field(ENGINE_MEMBER(crosshairEnabled))
      .field(ENGINE_MEMBER(weaponObject))
      .field(ENGINE_MEMBER(deathScreen))
      .field(ENGINE_MEMBER(useDistance))
      .field(ENGINE_MEMBER(useLayers))
      .field(ENGINE_MEMBER(healSound))
      .field(ENGINE_MEMBER(hurtSounds))
      .field(ENGINE_MEMBER(deathSound))
      .operation(ENGINE_MEMBER(detachFromRoot))
      .operation(ENGINE_MEMBER(returnToRoot));
}

}  // namespace engine::shooter
