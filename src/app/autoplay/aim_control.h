#pragma once

#include "platform/engine/math/vector.h"
#include "platform/engine/random.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace app::autoplay {

// Turns the view onto a target as a person would: a reaction time before the first turn on a new
// target, a quick swing that slows near the point, and an aim point off the ideal by a spread
// drawn afresh every little while (seeded, so a run repeats).
class AimControl {
 public:
  explicit AimControl(std::uint32_t seed) : random_(seed) {}

  // Starts over on a new target (or none).
  void track(const engine::GameObject* target, float now);
  const engine::GameObject* target() const { return target_; }

  // The look stick for this frame towards `point` seen from the camera; `settled` tells whether
  // the sights are on the (spread) point closely enough to shoot at `distance`.
  engine::Vector2 steer(const engine::Transform& camera, engine::Vector3 point, float distance,
                        float now, bool& settled);
  // The look stick that turns the view to face `direction` level with the horizon.
  static engine::Vector2 face(const engine::Transform& camera, engine::Vector3 direction,
                              float pitchDegrees = -4.0f);
  // The same for a line of sight other than the camera's, pointing along `forward`.
  static engine::Vector2 face(engine::Vector3 forward, engine::Vector3 direction,
                              float pitchDegrees);

  static constexpr float kReactionMin = 0.22f;
  static constexpr float kReactionMax = 0.45f;
  static constexpr float kSwitchMin = 0.08f;
  static constexpr float kSwitchMax = 0.18f;
  static constexpr float kFightMemory = 1.5f;

 private:
  engine::Random random_;
  const engine::GameObject* target_ = nullptr;
  float readyAt_ = 0;
  // The last time a target was in the sights.
  float trackedAt_ = -100;
  float nextSpreadAt_ = 0;
  engine::Vector3 spread_;
};

}  // namespace app::autoplay
