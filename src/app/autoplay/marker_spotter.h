#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "platform/engine/math/vector.h"

namespace engine {
class Camera;
}

namespace app::autoplay {

// Spots the objective markers a level puts up: tall beams of translucent yellow light standing
// on the ground, on screen. Remembers the last one seen until the player has stood at it.
class MarkerSpotter {
 public:
  // A new level or a restart: nothing seen, nothing visited.
  void reset();
  // Looks over the view for a marker; the nearest one on screen replaces the one remembered.
  void look(const engine::Camera& camera, engine::Vector3 player);
  // The ground under the marker to head for, or empty.
  std::optional<engine::Vector3> goal() const { return goal_; }
  // The player stands at the goal: done with it, and with any marker at the same place.
  void reached();

  static constexpr std::size_t kVisitedPlaces = 8;

 private:
  bool visited(engine::Vector3 place) const;

  std::optional<engine::Vector3> goal_;
  std::array<engine::Vector3, kVisitedPlaces> visited_{};
  std::size_t visitedCount_ = 0;
  std::size_t nextVisited_ = 0;
};

}  // namespace app::autoplay
