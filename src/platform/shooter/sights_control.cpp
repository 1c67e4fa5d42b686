/*
 * Turns the player's state into smoothed weapon offsets and camera bob strengths. Each frame
 * Update reads zoom, motor and look input through the PlayerAvatar found in Start, moves the aim
 * and sprint blends, then derives the bob amounts and the side and raise offsets. weaponOffset and
 * weaponAngles combine those stored values on request, so they show the state of the last Update.
 */
#include "platform/shooter/sights_control.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"

namespace engine::shooter {

// The parts simply add up, so during a change from sprint to aim both poses contribute in
// proportion to their blends.
Vector3 SightsControl::weaponOffset() const {
  return aimPositionOffset * aimBlend + sprintPositionOffset * sprintBlend +
         Vector3{sideOffset, raiseOffset + jumpAmount, 0};
}

Vector3 SightsControl::weaponAngles() const {
  return sprintAngles * sprintBlend;
}

void SightsControl::Start() {
  avatar_ = gameObject().getComponent<PlayerAvatar>();
}

void SightsControl::Update() {
  const float deltaTime = Time::deltaTime();
  // With time stopped everything keeps its last value, bob included.
  if (deltaTime <= 0) {
    return;
  }
  PlayerAvatar* avatar = avatar_.get();
  // Without an avatar or motor each input falls back to neutral, so the blends and offsets ease
  // back to rest.
  const PlayerMotor* motor = avatar != nullptr ? avatar->motor() : nullptr;
  InputBindings* input = avatar != nullptr ? avatar->input() : nullptr;
  const bool aiming = avatar != nullptr && avatar->zoomed();
  const bool sprinting = motor != nullptr && motor->sprinting();
  const bool low = motor != nullptr && (motor->crouched() || motor->prone());

  // Moves at a constant rate: at speed 8 a full change takes 1/8 = 0.125 s.
  aimBlend = Mathf::MoveTowards(aimBlend, aiming ? 1.0f : 0.0f, aimSpeed * deltaTime);
  sprintBlend =
      Mathf::MoveTowards(sprintBlend, sprinting ? 1.0f : 0.0f, sprintBlendSpeed * deltaTime);

  // The factors multiply: aiming while crouched gives 0.25 * 0.6 = 0.15 of the bob.
  const float factor = (aiming ? aimBobFactor : 1.0f) * (low ? crouchBobFactor : 1.0f);
  positionBobAmount = Vector2::Lerp(walkPositionBob, sprintPositionBob, sprintBlend) * factor;
  angleBobAmount = Vector3::Lerp(walkAngleBob, sprintAngleBob, sprintBlend) * factor;

  const Vector2 look = input != nullptr ? input->lookAxes() : Vector2{};
  const float strafe = motor != nullptr ? motor->strafeInput() : 0.0f;
  // Aiming steadies the weapon.
  const float steady = aiming ? aimBobFactor : 1.0f;
  // With look.x 10 and full strafe 1, -0.04 - 0.01 = -0.05 is limited to -0.03. Steadying comes
  // after the limit, so aiming shrinks that to -0.0075.
  const float side = Mathf::Clamp(-look.x * lookSideOffset - strafe * strafeSideOffset,
                                  -maxSideOffset, maxSideOffset);
  const float raise = Mathf::Clamp(-look.y * lookRaiseOffset, -maxRaiseOffset, maxRaiseOffset);
  // Covers a share of the remaining gap each frame: 8 * 0.02 s = 16%, so it slows as it nears the
  // goal.
  sideOffset = Mathf::Lerp(sideOffset, side * steady, offsetSpeed * deltaTime);
  raiseOffset = Mathf::Lerp(raiseOffset, raise * steady, offsetSpeed * deltaTime);
}

ENGINE_DESCRIBE(SightsControl) {
  c.field(ENGINE_MEMBER(walkPositionBob))
      .field(ENGINE_MEMBER(sprintPositionBob))
      .field(ENGINE_MEMBER(walkAngleBob))
      .field(ENGINE_MEMBER(sprintAngleBob))
      .field(ENGINE_MEMBER(aimBobFactor))
      .field(ENGINE_MEMBER(crouchBobFactor))
      .field(ENGINE_MEMBER(rollReturnSpeed))
      .field(ENGINE_MEMBER(rollReturnSpeedSwimming))
      .field(ENGINE_MEMBER(walkStrafeRoll))
      .field(ENGINE_MEMBER(sprintStrafeRoll))
      .field(ENGINE_MEMBER(lookRoll))
      .field(ENGINE_MEMBER(swimLookRoll))
      .field(ENGINE_MEMBER(slowMotionLookRoll))
      .field(ENGINE_MEMBER(lookSideOffset))
      .field(ENGINE_MEMBER(strafeSideOffset))
      .field(ENGINE_MEMBER(maxSideOffset))
      .field(ENGINE_MEMBER(lookRaiseOffset))
      .field(ENGINE_MEMBER(maxRaiseOffset))
      .field(ENGINE_MEMBER(offsetSpeed))
      .field(ENGINE_MEMBER(aimPositionOffset))
      .field(ENGINE_MEMBER(sprintPositionOffset))
      .field(ENGINE_MEMBER(sprintAngles))
      .field(ENGINE_MEMBER(aimSpeed))
      .field(ENGINE_MEMBER(sprintBlendSpeed));
}

}  // namespace engine::shooter
