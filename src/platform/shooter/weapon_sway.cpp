/*
 * Poses the first-person weapon each frame as its rest pose plus a newly summed set of offsets.
 * Start records the rest pose and finds the avatar. Update eases the look lag, adds the sights
 * offsets and step bob, and has handleMotion add the shot kick and reload drop before the
 * transform is written. Only the eased values carry over between frames, so the offsets do not
 * pile up on the transform.
 */
#include "platform/shooter/weapon_sway.h"

#include <algorithm>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/camera_anim_rig.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/sights_control.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"

namespace engine::shooter {

void WeaponSway::Start() {
  avatar_ = PlayerAvatar::resolve(playerObject);
  if (const PlayerAvatar* avatar = avatar_.get()) {
    sights_ = avatar->gameObject().getComponent<SightsControl>();
  }
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
}

void WeaponSway::Update() {
  const float deltaTime = Time::deltaTime();
  PlayerAvatar* avatar = avatar_.get();
  if (deltaTime <= 0 || avatar == nullptr) {
    return;
  }
  InputBindings* input = avatar->input();
  const Vector2 look = input != nullptr ? input->lookAxes() : Vector2{};
  const float share = avatar->zoomed() ? aimSwayFactor : 1.0f;
  const float follow = smoothing * deltaTime;
  // The clamp comes before the share, so aiming lowers the limit too: look.x = 10 gives 12,
  // clamped to 5, then 1.5 degrees at a share of 0.3.
  const Vector3 angles{Mathf::Clamp(look.y * swayAmount, -maxSwayAngle, maxSwayAngle) * share,
                       Mathf::Clamp(-look.x * swayAmount, -maxSwayAngle, maxSwayAngle) * share,
                       Mathf::Clamp(look.x * swayAmount, -maxSwayAngle, maxSwayAngle) * share};
  swayAngles = Vector3::Lerp(swayAngles, angles, follow);
  sideOffset = Mathf::Lerp(
      sideOffset, Mathf::Clamp(-look.x * positionSway, -maxPositionSway, maxPositionSway) * share,
      follow);
  raiseOffset = Mathf::Lerp(
      raiseOffset, Mathf::Clamp(-look.y * positionSway, -maxPositionSway, maxPositionSway) * share,
      follow);

  Vector3 offset{sideOffset, raiseOffset, 0};
  Vector3 turn = swayAngles;
  if (const SightsControl* sights = sights_.get()) {
    offset += sights->weaponOffset();
    turn += sights->weaponAngles();
  }
  // Looked up here rather than in Start because look() can be null; the search repeats until a rig
  // is found.
  if (!rig_ && avatar->look() != nullptr) {
    rig_ = avatar->look()->gameObject().getComponent<CameraAnimRig>();
  }
  if (const CameraAnimRig* rig = rig_.get()) {
    offset +=
        Vector3{rig->positionAnim.x * bobAmount.x, rig->positionAnim.y * bobAmount.y, 0} * share;
  }
  handleMotion(deltaTime, offset, turn);
  transform().setLocalPosition(restPosition_ + offset);
  // Multiplying on the right turns the weapon about its own rest axes, not its parent's.
  transform().setLocalRotation(restRotation_ * Quaternion::Euler(turn));
}

void WeaponSway::handleMotion(float deltaTime, Vector3& offset, Vector3& turn) {
  const PlayerAvatar* avatar = avatar_.get();
  const WeaponRack* rack = avatar != nullptr ? avatar->weaponRack() : nullptr;
  WeaponUnit* unit = rack != nullptr ? rack->currentWeapon() : nullptr;
  if (unit != shotUnit_.get()) {
    // A weapon drawn: its earlier shots kick nothing.
    shotUnit_ = unit;
    // Taking over the new unit's last fire time keeps the draw itself from counting as a shot.
    lastShotSeen_ = unit != nullptr ? unit->fireStartTime() : -100;
  } else if (unit != nullptr && unit->fireStartTime() != lastShotSeen_) {
    lastShotSeen_ = unit->fireStartTime();
    // Rapid shots stack only up to 2: a kick of 0.6 becomes 1.6, and one of 1.4 stops at 2.
    kick = std::min(kick + 1.0f, 2.0f);
  }
  // The floor stops a long frame from reversing the kick: at 12 per second, 0.1 s would give a
  // factor of -0.2.
  kick *= std::max(0.0f, 1 - kickRecovery * deltaTime);
  const bool reloading = unit != nullptr && unit->reloading();
  reloadBlend =
      Mathf::MoveTowards(reloadBlend, reloading ? 1.0f : 0.0f, reloadBlendSpeed * deltaTime);
  // Smooth in and out, so the weapon swings down and comes back up.
  const float reload = reloadBlend * reloadBlend * (3 - 2 * reloadBlend);
  offset += Vector3{0, -reloadDrop * reload, -kickDistance * kick};
  turn += Vector3{-kickAngle * kick + reloadTilt * reload, 0, -reloadTilt * 0.6f * reload};
}

ENGINE_DESCRIBE(WeaponSway) {
  // Running values such as kick and swayAngles are not listed; they begin at their header
  // defaults.
  c.field(ENGINE_MEMBER(playerObject))
      .field(ENGINE_MEMBER(swayAmount))
      .field(ENGINE_MEMBER(maxSwayAngle))
      .field(ENGINE_MEMBER(positionSway))
      .field(ENGINE_MEMBER(maxPositionSway))
      .field(ENGINE_MEMBER(smoothing))
      .field(ENGINE_MEMBER(aimSwayFactor))
      .field(ENGINE_MEMBER(bobAmount))
      .field(ENGINE_MEMBER(kickDistance))
      .field(ENGINE_MEMBER(kickAngle))
      .field(ENGINE_MEMBER(kickRecovery))
      .field(ENGINE_MEMBER(reloadDrop))
      .field(ENGINE_MEMBER(reloadTilt))
      .field(ENGINE_MEMBER(reloadBlendSpeed));
}

}  // namespace engine::shooter
