#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "platform/engine/math/vector.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace app::autoplay {

// A soldier of the other side in plain view this frame.
struct SeenEnemy {
  const engine::GameObject* body = nullptr;
  engine::Vector3 feet;
  engine::Vector3 chest;
  engine::Vector3 head;
  float distance = 0;
  // Only the head shows over cover.
  bool headOnly = false;
};

// What the player sees: the soldiers in a hostile uniform inside the camera's view with a clear
// line from the camera to their chest or head. Friendly soldiers (the player's side) are never
// targets.
class Perception {
 public:
  static constexpr std::size_t kMaxSeen = 24;
  static constexpr float kViewDistance = 140.0f;

  // Looks again from the player standing at `playerAt`; `player` is the player's root object,
  // whose own body never blocks the view.
  void look(const engine::Camera& camera, const engine::GameObject& player,
            engine::Vector3 playerAt);

  std::size_t count() const { return count_; }
  // The eyes of the soldiers in view, for cover from all of them.
  std::span<const engine::Vector3> eyes() const { return {eyes_.data(), count_}; }
  const SeenEnemy& at(std::size_t index) const { return seen_[index]; }
  // The nearest hostile soldier on screen, walls or not, as the eagle vision outlines him; empty
  // when none is.
  static std::optional<engine::Vector3> locate(const engine::Camera& camera,
                                               engine::Vector3 playerAt);
  // The nearest, or null.
  const SeenEnemy* nearest() const;
  // How many seen soldiers stand within `radius` of `point`.
  int around(engine::Vector3 point, float radius) const;

 private:
  bool clearLine(engine::Vector3 from, engine::Vector3 to, const engine::GameObject& body,
                 const engine::GameObject& player) const;

  std::array<SeenEnemy, kMaxSeen> seen_{};
  std::array<engine::Vector3, kMaxSeen> eyes_{};
  std::size_t count_ = 0;
};

}  // namespace app::autoplay
