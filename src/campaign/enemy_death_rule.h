#pragma once

namespace engine::shooter {
class NpcVitals;
}

namespace game {

// Counts an enemy's death into the phase and clears the phase once its death range is reached.
void enemyDeathRule(engine::shooter::NpcVitals& dead);

}  // namespace game
