#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/engine/math/vector.h"
#include "platform/engine/random.h"
#include "platform/nav/nav_mesh.h"

namespace app::autoplay {

// Walks the player over the navigation mesh: a path to a goal, corner by corner, replanned now
// and then; a map of the ground already walked, so that exploring heads for ground not yet seen;
// and a check that the player is not walking into a wall.
class Navigator {
 public:
  explicit Navigator(std::uint32_t seed) : random_(seed) {}

  // A new level: forgets the walked ground; `origin` is where the player starts.
  void begin(engine::Vector3 origin);
  // Heads for `goal`; true when a path (or a partial one) leads there.
  bool goTo(engine::Vector3 from, engine::Vector3 goal, float now);
  // Picks ground not walked yet round `around` and heads there from `from`; false when none is
  // found. Far ground first, or near ground first with `nearFirst`.
  bool explore(engine::Vector3 from, engine::Vector3 around, bool nearFirst, float now);
  // All the ground counts as not walked again.
  void forgetWalked() { walked_.fill(0); }
  bool hasGoal() const { return goal_.has_value(); }
  std::optional<engine::Vector3> goal() const { return goal_; }
  void stop() { goal_.reset(); }

  // The world direction to walk this frame (zero at the goal), noting the walked ground.
  engine::Vector3 step(engine::Vector3 at, float now);
  // The player has not moved for a while although walking.
  bool blocked() const { return blocked_; }

  static constexpr float kCellSize = 8.0f;
  static constexpr int kCells = 64;

 private:
  bool plan(engine::Vector3 from, engine::Vector3 goal);
  bool walked(engine::Vector3 point) const;
  int cellIndex(engine::Vector3 point) const;

  engine::Random random_;
  engine::NavMeshPath path_;
  std::size_t corner_ = 0;
  std::optional<engine::Vector3> goal_;
  float plannedAt_ = -100;
  engine::Vector3 origin_;
  std::array<std::uint8_t, kCells * kCells> walked_{};
  engine::Vector3 lastProgressAt_;
  float lastProgressTime_ = 0;
  bool blocked_ = false;
};

}  // namespace app::autoplay
