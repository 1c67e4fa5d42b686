#pragma once

namespace game {

// The level's kill tally, shared by the kill counter and the enemies' death rule.
struct EnemeyCounter {
  static inline int enemykilled = 0;
  static inline int enemyCount = 0;
};

}  // namespace game
