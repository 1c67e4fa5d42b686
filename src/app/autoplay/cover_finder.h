#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/engine/math/vector.h"
#include "platform/engine/random.h"

namespace engine {
class GameObject;
}

namespace app::autoplay {

// Finds a place out of the enemies' sight: a point of the navigation mesh near the player where
// something solid stands between each enemy's eyes and a crouching player's chest.
class CoverFinder {
 public:
  explicit CoverFinder(std::uint32_t seed) : random_(seed) {}

  // The nearest point within `radius` of `from` hidden from every one of `eyes`, no nearer to
  // `threat` than `from` is and away from `except`, or empty. `player` is the player's root;
  // neither his body nor a soldier's counts as cover.
  std::optional<engine::Vector3> find(engine::Vector3 from, std::span<const engine::Vector3> eyes,
                                      engine::Vector3 threat, std::optional<engine::Vector3> except,
                                      const engine::GameObject& player, float radius);
  // Whether `point` is hidden from every one of `eyes`.
  static bool hidden(engine::Vector3 point, std::span<const engine::Vector3> eyes,
                     const engine::GameObject& player);

  static constexpr int kTries = 28;
  static constexpr float kCrouchedChest = 0.9f;
  // Points this close to the excepted one count as the same cover.
  static constexpr float kSamePlace = 3;

 private:
  engine::Random random_;
};

}  // namespace app::autoplay
