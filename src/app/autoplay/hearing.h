#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/math/vector.h"

namespace engine {
class GameObject;
}

namespace app::autoplay {

// A sound a player heard: where it seemed to come from, judged by its direction and loudness.
struct HeardSound {
  engine::Vector3 direction;
  float loudness = 0;
  // A guess at the place, from how far a sound that loud seems to be.
  engine::Vector3 place;
  float heardAt = 0;
};

// What the player hears of the world: the positional sounds (shots, footsteps) started since the
// last listen, away from the player's own body, of which it keeps the loudest in memory.
class Hearing {
 public:
  // Sounds fainter than this go unnoticed.
  static constexpr float kFaintest = 0.015f;

  // Listens this frame at `ear`; `player` is the player's root, whose own sounds are ignored.
  void listen(engine::Vector3 ear, const engine::GameObject& player, float now);
  // The sound heard within `memory` seconds, or empty.
  std::optional<HeardSound> recent(float now, float memory) const;
  void forget() { heard_.reset(); }

 private:
  std::uint64_t lastStart_ = 0;
  std::optional<HeardSound> heard_;
};

}  // namespace app::autoplay
