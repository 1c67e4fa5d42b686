#include "campaign/shooter_hooks_install.h"

#include "campaign/enemy_death_rule.h"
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
}

}  // namespace game
