#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "platform/engine/math/vector.h"

namespace engine {
class GameObject;
}

namespace app::autoplay {

// A soldier of the player's own side, in plain view near him.
struct SeenFriend {
  const engine::GameObject* body = nullptr;
  engine::Vector3 feet;
  engine::Vector3 chest;
};

// Calls the level's squad to follow, as a player does at the start: walks up to each soldier in
// the player's uniform that stands in view nearby and gives him the use button once.
class SquadCaller {
 public:
  static constexpr std::size_t kSquad = 6;
  // How near a friend must stand to be worth walking over to.
  static constexpr float kNoticeDistance = 12;
  // Seconds spent on one friend before giving him up.
  static constexpr float kPatience = 8;

  void reset();
  // The nearest friend in view not called yet, from the camera's `eye`; `player` is the
  // player's root, whose body never hides a friend.
  std::optional<SeenFriend> next(engine::Vector3 eye, engine::Vector3 feet,
                                 const engine::GameObject& player, float now);
  // Done with this friend: called, or given up.
  void called(const engine::GameObject& body);

 private:
  bool done(const engine::GameObject& body) const;

  std::array<const engine::GameObject*, kSquad> called_{};
  std::size_t count_ = 0;
  const engine::GameObject* current_ = nullptr;
  float currentSince_ = 0;
};

}  // namespace app::autoplay
