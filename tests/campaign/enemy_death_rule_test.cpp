/*
 * Kills enemies through the shooter's own damage call and checks what the game's installed hooks
 * make of each death. Two counters move together: a phase counter compared with the death range,
 * and the running tally shown as text. Reaching the range clears the phase and starts both again,
 * while allies and faction war agents leave them alone. The hooks and counters are global, so the
 * fixture sets them up afresh for each test.
 */
#include "campaign/enemy_death_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/enemey_counter.h"
#include "campaign/shooter_hooks_install.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/ui/text.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/shooter_hooks.h"
#include "state/game_variables.h"

namespace game {
namespace {

using engine::shooter::DamageInfo;
using engine::shooter::NpcVitals;

// A phase of enemies sharing one death range and one phase-cleared object, with the game's hooks
// installed as the app installs them.
class EnemyDeathRuleTest : public ::testing::Test {
 protected:
  EnemyDeathRuleTest() {
    engine::Log::setEcho(false);
    engine::SettingsStore::setCurrent(&store_);
    installShooterHooks();
    PlayerStats::EnemeyCount = 0;
    EnemeyCounter::enemykilled = 0;
    EnemeyCounter::enemyCount = 8;
    auto& scene = engine_.scenes().replaceWithEmpty("mission");
    cleared_ = &scene.createRoot("PhaseCleared");
    cleared_->setActive(false);
    factionSpawn_ = &scene.createRoot("FactionSpawn");
    tally_ = &scene.createRoot("Tally").addComponent<engine::Text>();
  }
  ~EnemyDeathRuleTest() override {
    // Empties the global hook table so that a later test in the same process doesn't run with this
    // game's hooks by accident.
    engine::shooter::ShooterHooks::current() = {};
    engine::SettingsStore::setCurrent(nullptr);
  }

  // Each enemy made here points at the same tally, cleared object and spawn, which is what makes
  // them one phase. The fields are filled after the component is added, so they have to be in
  // place before the first kill.
  NpcVitals& enemy(const std::string& name, bool factionWarAgent = false, bool factionWar = false) {
    auto& object = engine_.scenes().activeScene().createRoot(name);
    auto& vitals = object.addComponent<NpcVitals>();
    vitals.isEnemy = true;
    vitals.factionWarAgent = factionWarAgent;
    vitals.factionWar = factionWar;
    vitals.deathRange = 3;
    vitals.killTallyText1 = tally_;
    vitals.phaseClearedObject = cleared_;
    vitals.factionSpawnObject = factionSpawn_;
    return vitals;
  }
  static void kill(NpcVitals& vitals) {
    DamageInfo damage;
    damage.amount = 1000;
    vitals.ApplyDamage(damage);
  }

  engine::SettingsStore store_;
  engine::Engine engine_;
  engine::GameObject* cleared_ = nullptr;
  engine::GameObject* factionSpawn_ = nullptr;
  engine::Text* tally_ = nullptr;
};

// The tally text is written before the reset: the third kill still shows 3/8 although the phase
// counter is already back at 0. The tally's own restart shows with the fourth kill, which gives
// 1/8 and not 4/8. The 8 comes from enemyCount, set by the fixture.
TEST_F(EnemyDeathRuleTest, TheThirdKillOfAPhaseClearsItAndTheTallyStartsAgain) {
  std::vector<NpcVitals*> phase{&enemy("A"), &enemy("B"), &enemy("C"), &enemy("D")};
  kill(*phase[0]);
  kill(*phase[0]);
  EXPECT_EQ(tally_->text(), "1/8") << "a second hit on a dead enemy counts nothing";
  kill(*phase[1]);
  EXPECT_FALSE(cleared_->activeSelf());
  kill(*phase[2]);
  EXPECT_EQ(tally_->text(), "3/8");
  EXPECT_TRUE(cleared_->activeSelf());
  EXPECT_EQ(PlayerStats::EnemeyCount, 0);
  EXPECT_FALSE(phase[2]->isEnemy);
  EXPECT_TRUE(factionSpawn_->activeSelf()) << "no faction war in this phase";
  kill(*phase[3]);
  EXPECT_EQ(tally_->text(), "1/8");
  EXPECT_EQ(EnemeyCounter::enemykilled, 1);
}

TEST_F(EnemyDeathRuleTest, AFactionWarAgentCountsNothingAndAFactionWarPhaseStopsItsSpawn) {
  NpcVitals& agent = enemy("Agent", true);
  kill(agent);
  EXPECT_EQ(PlayerStats::EnemeyCount, 0);
  EXPECT_EQ(tally_->text(), "");
  EXPECT_FALSE(cleared_->activeSelf());

  // The agent's death added nothing, so three more kills are still needed to reach the range of 3.
  // These carry the faction war flag, which makes the clearing kill switch the spawn object off as
  // well.
  NpcVitals& first = enemy("First", false, true);
  NpcVitals& second = enemy("Second", false, true);
  NpcVitals& third = enemy("Third", false, true);
  kill(first);
  kill(second);
  kill(third);
  EXPECT_TRUE(cleared_->activeSelf());
  EXPECT_FALSE(factionSpawn_->activeSelf());
}

TEST_F(EnemyDeathRuleTest, AlliesNeverTouchTheCounters) {
  NpcVitals& ally = enemy("Ally");
  ally.isEnemy = false;
  kill(ally);
  EXPECT_EQ(PlayerStats::EnemeyCount, 0);
  EXPECT_EQ(EnemeyCounter::enemykilled, 0);
}

TEST_F(EnemyDeathRuleTest, TheHooksReachTheStoredKeys) {
  auto& hooks = engine::shooter::ShooterHooks::current();
  GameVariables::Granade = 2;
  GameVariables::Audio = 0.25f;
  GameVariables::Vibration = 1;
  EXPECT_EQ(hooks.grenadeCount(), 2);
  hooks.setGrenadeCount(1);
  EXPECT_EQ(GameVariables::Granade.get(), 1);
  EXPECT_EQ(hooks.effectsVolume(), 0.25f);
  EXPECT_TRUE(hooks.vibrationOn());
  GameVariables::Vibration = 2;
  EXPECT_FALSE(hooks.vibrationOn()) << "only exactly 1 vibrates";
  // Zeroed first because the count is a plain static that other tests may have raised; the check
  // is for exactly one more per round.
  PlayerStats::GunAmmoUsed = 0;
  hooks.magazineRoundFired();
  EXPECT_EQ(PlayerStats::GunAmmoUsed, 1);
}

}  // namespace
}  // namespace game
