/*
 * Resets the static PlayerStats, which outlive a scene, whenever the component is enabled, and
 * logs the stored SceneNumberChapter1 value just before doing so.
 */
#include "state/reset_extra_bools.h"

#include <string>

#include "platform/engine/log.h"
#include "state/game_variables.h"

namespace game {

void resetExtraBools::OnEnable() {
  engine::Log::info("SceneNumberChapter1 Value########" +
                    std::to_string(GameVariables::SceneNumberChapter1.get()));
  PlayerStats::EnemeyCount = 0;
  PlayerStats::headShots = 0;
  PlayerStats::GunAmmoUsed = 0;
  PlayerStats::playerIsDead = false;
}

ENGINE_DESCRIBE(resetExtraBools) {}

}  // namespace game
