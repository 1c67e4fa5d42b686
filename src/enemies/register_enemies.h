#pragma once

namespace game {

// Declares the soldier brain AI with its scene-file fields (the soldier record's included) and
// its operations CommandNPC and ChangeFaction, and the combat components around it, and
// installs the outline rule of the eagle vision. Safe to call more than once.
void registerEnemiesComponents();

}  // namespace game
