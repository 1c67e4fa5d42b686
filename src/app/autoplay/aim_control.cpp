#include "app/autoplay/aim_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"

namespace app::autoplay {
namespace {

// Look stick per degree of error: the view closes most of the gap each frame without
// overshooting (the look turns 2 degrees a frame at full deflection).
constexpr float kGain = 0.32f;
constexpr float kRadToDeg = 57.29578f;
// Half a body's width at the chest, as an angle at the distance, is close enough to shoot.
constexpr float kBodyHalfWidth = 0.22f;
constexpr float kSpreadRadius = 0.16f;
constexpr float kSpreadSeconds = 0.35f;

float elevation(engine::Vector3 v) {
  const float flat = std::sqrt(v.x * v.x + v.z * v.z);
  return std::atan2(v.y, flat) * kRadToDeg;
}

float heading(engine::Vector3 v) {
  return std::atan2(v.x, v.z) * kRadToDeg;
}

float wrap(float degrees) {
  while (degrees > 180) {
    degrees -= 360;
  }
  while (degrees < -180) {
    degrees += 360;
  }
  return degrees;
}

engine::Vector2 stick(float yawError, float pitchError) {
  return {std::clamp(yawError * kGain, -1.0f, 1.0f), std::clamp(pitchError * kGain, -1.0f, 1.0f)};
}

}  // namespace

void AimControl::track(const engine::GameObject* target, float now) {
  // A new enemy after a quiet spell takes a full reaction; the next one in a fight, or the same
  // one again after a moment out of sight, a shorter one.
  const bool inFight = now - trackedAt_ < kFightMemory;
  if (target != nullptr) {
    trackedAt_ = now;
  }
  if (target == target_) {
    return;
  }
  target_ = target;
  if (target != nullptr) {
    readyAt_ = now + (inFight ? random_.range(kSwitchMin, kSwitchMax)
                              : random_.range(kReactionMin, kReactionMax));
  }
  nextSpreadAt_ = 0;
}

engine::Vector2 AimControl::steer(const engine::Transform& camera, engine::Vector3 point,
                                  float distance, float now, bool& settled) {
  settled = false;
  if (now < readyAt_) {
    return {};
  }
  if (now >= nextSpreadAt_) {
    nextSpreadAt_ = now + kSpreadSeconds;
    spread_ = {random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f)};
    spread_ = spread_ * kSpreadRadius;
  }
  const engine::Vector3 wanted = point + spread_ - camera.position();
  const engine::Vector3 forward = camera.forward();
  const float yawError = wrap(heading(wanted) - heading(forward));
  const float pitchError = elevation(wanted) - elevation(forward);
  const float tolerance = std::atan2(kBodyHalfWidth, std::max(distance, 1.0f)) * kRadToDeg;
  settled = std::abs(yawError) < tolerance && std::abs(pitchError) < tolerance * 1.6f;
  return stick(yawError, pitchError);
}

engine::Vector2 AimControl::face(const engine::Transform& camera, engine::Vector3 direction,
                                 float pitchDegrees) {
  return face(camera.forward(), direction, pitchDegrees);
}

engine::Vector2 AimControl::face(engine::Vector3 forward, engine::Vector3 direction,
                                 float pitchDegrees) {
  return stick(wrap(heading(direction) - heading(forward)) * 0.5f,
               (pitchDegrees - elevation(forward)) * 0.5f);
}

}  // namespace app::autoplay
