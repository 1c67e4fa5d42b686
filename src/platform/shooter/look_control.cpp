/*
 * Turns look input and weapon recoil into the rotation of the camera pivot, and optionally places
 * the pivot at the player's eyes. Start takes the angles from the pivot or from a placed avatar;
 * Update then adds input to yaw and pitch, decays the recoil and rebuilds the stored rotations,
 * and LateUpdate handles the position. Recoil is kept apart from yaw and pitch, so it fades
 * without disturbing where the player aimed.
 */
#include "platform/shooter/look_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/weapon_rack.h"

namespace engine::shooter {
namespace {

// An Euler angle in [0, 360) as a signed angle in (-180, 180].
float signedAngle(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

PlayerAvatar* LookControl::avatar() const {
  return avatar_.get();
}

void LookControl::addRecoil(float up, float right) {
  verticalRecoil += up;
  horizontalRecoil += right;
}

void LookControl::face(float yawDegrees, float pitchDegrees) {
  // fmod keeps the sign, so 370 becomes 10 and -370 becomes -10.
  yaw = std::fmod(yawDegrees, 360.0f);
  pitch = Mathf::Clamp(pitchDegrees, minimumPitch, maximumPitch);
  // Cleared so that the jump to the new facing is not read as a turn by the player.
  horizontalDelta = 0;
  verticalRecoil = 0;
  horizontalRecoil = 0;
  yawRotation = Quaternion::AngleAxis(yaw, Vector3::up());
  pitchRotation = Quaternion::AngleAxis(-pitch, Vector3::right());
  transform().setRotation(baseRotation * yawRotation * pitchRotation);
}

void LookControl::Start() {
  const Vector3 angles = transform().eulerAngles();
  yaw = signedAngle(angles.y);
  // Euler x grows downwards while pitch grows upwards: an x of 350 is -10 as a signed angle and
  // gives a pitch of 10.
  pitch = Mathf::Clamp(-signedAngle(angles.x), minimumPitch, maximumPitch);
  avatar_ = PlayerAvatar::resolve(playerObject);
  if (PlayerAvatar* avatar = avatar_.get()) {
    avatar->attachLook(*this);
    // A player placed before the view started keeps the facing it was given.
    if (avatar->placed()) {
      face(avatar->placedYaw(), avatar->placedPitch());
    }
    if (const PlayerMotor* motor = avatar->motor()) {
      // Starting at the target keeps the first LateUpdate from easing the eyes up from 0.
      eyeHeight_ = motor->eyeHeightTarget();
    }
  } else {
    Log::warning("LookControl on " + gameObject().path() + ": no PlayerAvatar to look for");
  }
}

void LookControl::Update() {
  const float deltaTime = Time::deltaTime();
  // Zeroed ahead of the early return, so a frame with no elapsed time reports no turn.
  horizontalDelta = 0;
  if (deltaTime <= 0) {
    return;
  }
  PlayerAvatar* avatar = avatar_.get();
  InputBindings* input = avatar != nullptr ? avatar->input() : nullptr;
  const Vector2 look = input != nullptr ? input->lookAxes() : Vector2{};
  const float factor = avatar != nullptr && avatar->zoomed() ? aimSensitivity : 1.0f;
  const float dx = look.x * sensitivityX * factor;
  const float dy = look.y * sensitivityY * factor;
  if (dx != 0 || dy != 0) {
    lastMovedTime = Time::time();
  }
  yaw = std::fmod(yaw + dx, 360.0f);
  pitch = Mathf::Clamp(pitch + dy, minimumPitch, maximumPitch);
  horizontalDelta = dx;

  if (WeaponRack* rack = avatar != nullptr ? avatar->weaponRack() : nullptr) {
    verticalRecoil += rack->takeRecoil();
  }
  // At 6 per second, a frame of 1/60 s keeps 0.9 of the recoil. A frame of 0.25 s would give -0.5,
  // which the floor turns into 0; without it the kick would swing to the opposite side.
  const float keep = std::max(0.0f, 1 - recoilReturnSpeed * deltaTime);
  verticalRecoil *= keep;
  horizontalRecoil *= keep;

  yawRotation = Quaternion::AngleAxis(yaw + horizontalRecoil, Vector3::up());
  // The pitch limits bound pitch alone, so recoil can carry the view past maximumPitch for a
  // moment.
  pitchRotation = Quaternion::AngleAxis(-(pitch + verticalRecoil), Vector3::right());
  if (!thirdPerson) {
    transform().setRotation(baseRotation * yawRotation * pitchRotation);
  }
}

void LookControl::LateUpdate() {
  if (!followEye || thirdPerson) {
    return;
  }
  const PlayerAvatar* avatar = avatar_.get();
  const PlayerMotor* motor = avatar != nullptr ? avatar->motor() : nullptr;
  if (motor == nullptr) {
    return;
  }
  const float deltaTime = Time::deltaTime();
  if (deltaTime > 0) {
    // eyeVelocity_ carries the speed of the smoothing from one frame to the next, so nothing else
    // should write it.
    eyeHeight_ = Mathf::SmoothDamp(eyeHeight_, motor->eyeHeightTarget(), eyeVelocity_,
                                   motor->eyeDampingTime, deltaTime);
  }
  const Transform& body = motor->transform();
  transform().setPosition(body.position() + body.right() * motor->leanOffset() +
                          Vector3::up() * eyeHeight_);
}

ENGINE_DESCRIBE(LookControl) {
  c.field(ENGINE_MEMBER(playerObject))
      .field(ENGINE_MEMBER(sensitivityX))
      .field(ENGINE_MEMBER(sensitivityY))
      .field(ENGINE_MEMBER(aimSensitivity))
      .field(ENGINE_MEMBER(minimumPitch))
      .field(ENGINE_MEMBER(maximumPitch))
      .field(ENGINE_MEMBER(recoilReturnSpeed))
      .field(ENGINE_MEMBER(followEye));
}

}  // namespace engine::shooter
