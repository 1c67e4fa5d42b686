#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/math/vector.h"
#include "platform/engine/random.h"

namespace engine {
class GameObject;
}

namespace app::autoplay {

// Finds a place out of an enemy's sight: a point of the navigation mesh near the player where
// something solid stands between the enemy's eyes and a crouching player's chest.
class CoverFinder {
 public:
  explicit CoverFinder(std::uint32_t seed) : random_(seed) {}

  // The nearest hidden point found within `radius` of `from`, or empty. `player` and `enemy`
  // are the two bodies, which never count as cover.
  std::optional<engine::Vector3> find(engine::Vector3 from, engine::Vector3 enemyEyes,
                                      const engine::GameObject& player,
                                      const engine::GameObject& enemy, float radius);
  // Whether `point` is hidden from `enemyEyes`.
  static bool hidden(engine::Vector3 point, engine::Vector3 enemyEyes,
                     const engine::GameObject& player, const engine::GameObject& enemy);

  static constexpr int kTries = 28;
  static constexpr float kCrouchedChest = 0.9f;

 private:
  engine::Random random_;
};

}  // namespace app::autoplay
