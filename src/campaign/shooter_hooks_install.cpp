#include "campaign/shooter_hooks_install.h"

#include "campaign/enemy_death_rule.h"
#include "enemies/ai.h"
#include "platform/engine/game_object.h"
#include "platform/shooter/shooter_hooks.h"
#include "state/game_variables.h"

namespace game {

void installShooterHooks() {
  engine::shooter::ShooterHooks& hooks = engine::shooter::ShooterHooks::current();
  hooks.magazineRoundFired = [] { PlayerStats::GunAmmoUsed += 1; };
  hooks.enemyDied = enemyDeathRule;
  hooks.grenadeCount = [] { return GameVariables::Granade.get(); };
  hooks.setGrenadeCount = [](int count) { GameVariables::Granade = count; };
  hooks.effectsVolume = [] { return GameVariables::Audio.get(); };
  hooks.vibrationOn = [] { return GameVariables::Vibration.get() == 1; };
  // Only a friendly soldier that takes orders answers the use action.
  hooks.useSoldier = [](engine::GameObject& used) {
    AI* soldier = used.getComponentInParent<AI>();
    if (soldier == nullptr || soldier->factionNum != 1 || !soldier->followOnUse ||
        !soldier->enabled()) {
      return false;
    }
    soldier->CommandNPC();
    return true;
  };
}

}  // namespace game
