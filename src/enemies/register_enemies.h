#pragma once

namespace game {

// Makes the soldier brain AI (with the soldier record's fields) and SoldierPose known to scene
// files, with the framework's NPC classes they sit beside. Safe to call more than once.
void registerEnemiesComponents();

}  // namespace game
