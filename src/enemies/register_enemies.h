#pragma once

namespace game {

// Makes the soldier brain AI (with the soldier record's fields), SoldierPose and the combat
// components known to scene files, with the framework's NPC classes they sit beside, and
// installs the eagle vision's outline rule. Safe to call more than once.
void registerEnemiesComponents();

}  // namespace game
