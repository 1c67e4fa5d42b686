#pragma once

namespace game {

// Declares the soldier brain AI with its scene-file fields (the soldier record's included) and
// its operations CommandNPC and ChangeFaction. Safe to call more than once.
void registerEnemiesComponents();

}  // namespace game
