#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_host.h"
#include "campaign/enemey_counter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_placement.h"
#include "state/game_variables.h"
#include "support/case_name.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

using engine::GameObject;
using engine::shooter::NpcVitals;
using game::GameVariables;

// One level of the river camp (scene 5) or the oil field (scene 7): where its parts are.
struct MissionLevel {
  const char* name;
  int scene;
  int chapter;
  int level;
  const char* group;
  const char* otherGroup;  // the scene's other level, or null
  const char* cutscene;
  const char* otherCutscene;
  const char* spawn;
  const char* phase2;
  const char* won;     // what the second phase's last death starts
  const char* goal;    // where the player must then go for the outro, or null
  const char* outro;
  const char* factionWar;  // the level's faction-war spawners, or null
  int enemies;
};

constexpr MissionLevel kLevels[] = {
    {"RiverCampLevel5", 5, 1, 5, "/Level5", "/Level6", "/CutScene5", "/CutScene6", "/Level5Spawn",
     "/Level5/Phase2", "/River5Outro", nullptr, "/River5Outro", "/Level5/FactionWar", 14},
    {"RiverCampLevel6", 5, 1, 6, "/Level6", "/Level5", "/CutScene6", "/CutScene5", "/Level6Spawn",
     "/Level6/Phase2", "/River6Outro", nullptr, "/River6Outro", "/Level6/FactionWar", 17},
    {"OilFieldLevel1", 7, 2, 1, "/Level1", nullptr, "/CutScene1", nullptr, "/Level1Spawn",
     "/Level1/Phase2", "/Level1/Extract", "/Level1/Extract/EastGate", "/OilFieldOutro", nullptr,
     15},
};

constexpr const char* kPlayerRoot = "/PlayerRig";
constexpr const char* kSkip = "/MissionUI/Skip";
constexpr const char* kTally = "/MissionUI/Tally";
constexpr const char* kCompletion = "/MissionUI/Complete";

void collectVitals(const GameObject& object, std::vector<NpcVitals*>& out) {
  if (!object.activeInHierarchy()) {
    return;
  }
  if (NpcVitals* vitals = object.getComponent<NpcVitals>()) {
    out.push_back(vitals);
  }
  for (const auto& child : object.children()) {
    collectVitals(*child, out);
  }
}

class RiverCampAndOilFieldTest : public support::GameSceneFixture,
                                 public ::testing::WithParamInterface<MissionLevel> {
 protected:
  void SetUp() override { startHost(); }
  void TearDown() override {
    GameVariables::Chapter1LevelNo = 0;
    GameVariables::Chapter2LevelNo = 0;
    game::PlayerStats::showComplitionDialouge = false;
  }

  // Chooses the level as the level screen would and loads its mission scene.
  void enter(const MissionLevel& level) {
    (level.chapter == 1 ? GameVariables::Chapter1LevelNo : GameVariables::Chapter2LevelNo) =
        level.level;
    run("set-pref ChapterNumber int " + std::to_string(level.chapter) + "\nload-scene " +
        std::to_string(level.scene) + "\n");
  }

  // Waits for the skip button, presses it and lets the cutscene's last seconds play.
  void skipCutscene() { run(std::string("seconds 3.2\nclick ") + kSkip + "\nseconds 3.5\n"); }

  GameObject& object(const std::string& path) {
    GameObject* found = host_->scenes().findByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  std::vector<NpcVitals*> livingSoldiers() {
    std::vector<NpcVitals*> all;
    for (const auto& root : host_->scenes().activeScene().roots()) {
      collectVitals(*root, all);
    }
    std::erase_if(all, [](NpcVitals* v) { return v->isDead(); });
    return all;
  }

  // Kills every living soldier that counts for the level (an enemy, no faction-war agent), as
  // the player's shots would; returns how many died.
  int killCountedEnemies() {
    engine::shooter::DamageInfo shot;
    shot.amount = 1000;
    shot.attacker = &object(kPlayerRoot);
    int killed = 0;
    for (NpcVitals* vitals : livingSoldiers()) {
      if (vitals->isEnemy && !vitals->factionWarAgent) {
        vitals->ApplyDamage(shot);
        ++killed;
      }
    }
    return killed;
  }

  // Kills the phase's enemies as they come (placed ones at once, spawned ones as they appear)
  // until `next` is active; false after `seconds` of game time.
  bool fightUntil(const std::string& next, int seconds) {
    for (int second = 0; second < seconds; ++second) {
      killCountedEnemies();
      run("frames 2\n");
      if (object(next).activeInHierarchy()) {
        return true;
      }
      run("seconds 1\n");
    }
    return false;
  }
};

TEST_P(RiverCampAndOilFieldTest, TheChosenLevelBringsOnlyItsGroupAndCutsceneAndStartsAtItsSpawn) {
  const MissionLevel& level = GetParam();
  enter(level);
  run(std::string("expect-active ") + level.group + " true\nexpect-active " + level.cutscene +
      " true\n");
  if (level.otherGroup != nullptr) {
    run(std::string("expect-active ") + level.otherGroup + " false\nexpect-active " +
        level.otherCutscene + " false\n");
  }
  run(std::string("expect-active ") + level.phase2 + " false\nexpect-active " + level.outro +
      " false\nexpect-text " + kTally + " \"0/" + std::to_string(level.enemies) + "\"\n");
  skipCutscene();
  run(std::string("expect-active ") + level.cutscene + " false\n");
  const engine::Vector3 at = object(kPlayerRoot).transform().position();
  const engine::Vector3 spawn = object(level.spawn).transform().position();
  EXPECT_NEAR(at.x, spawn.x, 0.01);
  EXPECT_NEAR(at.z, spawn.z, 0.01);
  EXPECT_NEAR(object(kPlayerRoot).transform().eulerAngles().y,
              object(level.spawn).transform().eulerAngles().y, 0.01);
}

TEST_P(RiverCampAndOilFieldTest, EveryLevelIsFoughtPhaseByPhaseToItsResultScreen) {
  const MissionLevel& level = GetParam();
  enter(level);
  skipCutscene();
  ASSERT_TRUE(fightUntil(level.phase2, 60)) << "the first phase's last death starts the second";
  EXPECT_FALSE(object(level.outro).activeInHierarchy());
  ASSERT_TRUE(fightUntil(level.won, 120)) << "the second phase's last death starts the end";
  if (level.goal != nullptr) {
    EXPECT_FALSE(object(level.outro).activeInHierarchy());
    engine::shooter::placePlayer(object(kPlayerRoot), object(level.goal).transform());
    run("frames 5\n");
  }
  ASSERT_TRUE(object(level.outro).activeInHierarchy());
  run(std::string("seconds 15\nexpect-active ") + level.outro + " false\nexpect-active " +
      kCompletion + " true\n");
}

INSTANTIATE_TEST_SUITE_P(RiverCampAndOilField, RiverCampAndOilFieldTest,
                         ::testing::ValuesIn(kLevels), support::CaseName());

}  // namespace
}  // namespace app
