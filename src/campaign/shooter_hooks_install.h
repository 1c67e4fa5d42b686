#pragma once

namespace game {

// Gives the shooter framework what it needs of the game: the level counters, the enemy death
// rule, the stored grenade count, the sound volume and the vibration setting.
void installShooterHooks();

}  // namespace game
