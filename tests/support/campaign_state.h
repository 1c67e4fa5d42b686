#pragma once

#include "campaign/enemey_counter.h"
#include "enemies/oultline_controller.h"
#include "state/game_variables.h"

namespace support {

// The campaign's process-wide values as a fresh launch of the game has them: the chosen level,
// the level's counters, the running eagle vision and the once-made persistent players. A test
// that plays a level changes them; a test after it in the same process must not inherit them.
inline void resetCampaignState() {
  game::GameVariables::Chapter1LevelNo = 0;
  game::GameVariables::Chapter2LevelNo = 0;
  game::GameVariables::HomeCheck = false;
  game::GameVariables::OnceCreateSound = false;
  game::GameVariables::OnceCreateMusic = false;
  game::PlayerStats::EnemeyCount = 0;
  game::PlayerStats::GunAmmoUsed = 0;
  game::PlayerStats::headShots = 0;
  game::PlayerStats::playerIsDead = false;
  game::PlayerStats::showComplitionDialouge = false;
  game::EnemeyCounter::enemykilled = 0;
  game::EnemeyCounter::enemyCount = 0;
  game::OultlineController::shutdown = false;
  game::OultlineController::counter = 0;
}

}  // namespace support
