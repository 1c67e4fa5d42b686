/*
 * Runs the bookkeeping for one dead enemy: count it, refresh the tally texts, then test whether
 * the phase is over.
 */
#include "campaign/enemy_death_rule.h"

#include <string>

#include "campaign/enemey_counter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/shooter/npc_vitals.h"
#include "state/game_variables.h"

namespace game {

void enemyDeathRule(engine::shooter::NpcVitals& dead) {
  if (!dead.isEnemy) {
    return;
  }
  // Faction war agents do not add to the count, yet their deaths still reach the phase test below.
  if (!dead.factionWarAgent) {
    PlayerStats::EnemeyCount += 1;
    EnemeyCounter::enemykilled = PlayerStats::EnemeyCount;
    const std::string tally = std::to_string(EnemeyCounter::enemykilled) + "/" +
                              std::to_string(EnemeyCounter::enemyCount);
    if (engine::Text* text = dead.killTallyText1.get()) {
      text->setText(tally);
    }
    if (engine::Text* text = dead.killTallyText2.get()) {
      text->setText(tally);
    }
  }
  // With a deathRange of 5, the fifth counted kill clears the phase.
  if (dead.deathRange <= PlayerStats::EnemeyCount) {
    if (engine::GameObject* cleared = dead.phaseClearedObject.get()) {
      cleared->setActive(true);
    }
    if (dead.factionWar) {
      if (engine::GameObject* spawn = dead.factionSpawnObject.get()) {
        spawn->setActive(false);
      }
    }
    // The next phase counts from 0, and clearing isEnemy makes a repeated call for this character
    // return at once.
    PlayerStats::EnemeyCount = 0;
    dead.isEnemy = false;
  }
}

}  // namespace game
