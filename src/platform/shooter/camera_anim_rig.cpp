/*
 * Turns the player's movement into bob values, which Update leaves in positionAnim and angleAnim
 * without moving any transform itself. Strength (intensity_) and position in the cycle (phase_)
 * are tracked apart, so the bob fades smoothly when the player stops.
 */
#include "platform/shooter/camera_anim_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"

namespace engine::shooter {
namespace {

constexpr float kTwoPi = 2 * Mathf::PI;

}  // namespace

void CameraAnimRig::Start() {
  avatar_ = PlayerAvatar::resolve(playerObject);
}

void CameraAnimRig::Update() {
  const float deltaTime = Time::deltaTime();
  if (deltaTime <= 0) {
    return;
  }
  const PlayerAvatar* avatar = avatar_.get();
  const PlayerMotor* motor = avatar != nullptr ? avatar->motor() : nullptr;
  float pace = 0;
  float speed = 0;
  // Standing, airborne or dead leaves speed at 0: the phase freezes while the strength fades out.
  if (motor != nullptr && motor->moving() && motor->grounded() && !avatar->isDead()) {
    speed = motor->speed();
    pace = std::clamp(speed / std::max(motor->walkSpeed, 0.1f), 0.0f, 1.6f);
  }
  intensity_ = Mathf::MoveTowards(intensity_, pace, blendSpeed * deltaTime);
  // One step is half a sway cycle.
  phase_ = std::fmod(phase_ + speed / std::max(strideLength, 0.1f) * Mathf::PI * deltaTime, kTwoPi);
  breath_ = std::fmod(breath_ + breathRate * kTwoPi * deltaTime, kTwoPi);

  const float sway = std::sin(phase_) * intensity_;
  const float dip = std::cos(2 * phase_) * intensity_;
  // Breathing gives way to the bob and is gone at intensity 1.
  const float breathing = std::sin(breath_) * breathAmount * std::max(0.0f, 1 - intensity_);
  positionAnim = {sway, dip + breathing};
  angleAnim = {sway, dip + breathing, sway * 0.5f};
}

ENGINE_DESCRIBE(CameraAnimRig) {
  c.field(ENGINE_MEMBER(playerObject))
      .field(ENGINE_MEMBER(strideLength))
      .field(ENGINE_MEMBER(blendSpeed))
      .field(ENGINE_MEMBER(breathRate))
      .field(ENGINE_MEMBER(breathAmount));
}

}  // namespace engine::shooter
