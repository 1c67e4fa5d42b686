#include "platform/shooter/weapon_sway.h"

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
  if (!rig_ && avatar->look() != nullptr) {
    rig_ = avatar->look()->gameObject().getComponent<CameraAnimRig>();
  }
  if (const CameraAnimRig* rig = rig_.get()) {
    offset +=
        Vector3{rig->positionAnim.x * bobAmount.x, rig->positionAnim.y * bobAmount.y, 0} * share;
  }
  transform().setLocalPosition(restPosition_ + offset);
  transform().setLocalRotation(restRotation_ * Quaternion::Euler(turn));
}

ENGINE_DESCRIBE(WeaponSway) {
  c.field(ENGINE_MEMBER(playerObject))
      .field(ENGINE_MEMBER(swayAmount))
      .field(ENGINE_MEMBER(maxSwayAngle))
      .field(ENGINE_MEMBER(positionSway))
      .field(ENGINE_MEMBER(maxPositionSway))
      .field(ENGINE_MEMBER(smoothing))
      .field(ENGINE_MEMBER(aimSwayFactor))
      .field(ENGINE_MEMBER(bobAmount));
}

}  // namespace engine::shooter
