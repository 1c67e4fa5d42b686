#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <cstdio>
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/npc_vitals.h"
#include "state/game_variables.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

// The canyon town serves chapter 2 levels 2 to 6, one level group per level number.
struct CanyonLevel {
  int level;
  const char* key;
  int phases;
};

constexpr std::array<CanyonLevel, 5> kLevels{{
    {2, "L2", 2},
    {3, "L3", 2},
    {4, "L4", 2},
    {5, "L5", 2},
    {6, "L6", 3},
}};

std::string levelPath(const CanyonLevel& level, const std::string& rest) {
  return std::string("/Levels/") + level.key + "/" + rest;
}

class CanyonTownTest : public support::GameSceneFixture,
                       public ::testing::WithParamInterface<CanyonLevel> {
 protected:
  void SetUp() override { startHost(); }
  void TearDown() override {
    host_.reset();
    game::GameVariables::Chapter2LevelNo = 0;
    game::PlayerStats::showComplitionDialouge = false;
  }

  // Enters the scene as the armory's continue button does for the chosen level.
  void enter(const CanyonLevel& level) {
    game::GameVariables::Chapter2LevelNo = level.level;
    run("set-pref ChapterNumber int 2\nset-pref SceneNumberChapter2 int " +
        std::to_string(level.level) + "\nload-scene 8");
  }

  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }

  bool active(const std::string& path) {
    engine::GameObject* object = find(path);
    return object != nullptr && object->activeInHierarchy();
  }

  // Every enemy soldier alive and in play now, the spawned ones included.
  std::vector<engine::shooter::NpcVitals*> liveEnemies() {
    std::vector<engine::shooter::NpcVitals*> all;
    for (const auto& root : host_->scenes().activeScene().roots()) {
      root->getComponentsInChildren(all);
    }
    std::erase_if(all, [](engine::shooter::NpcVitals* vitals) {
      return !vitals->isEnemy || vitals->isDead() || !vitals->enabled();
    });
    return all;
  }

  // Shoots down every enemy in play, again as reinforcements arrive, until `cleared` comes on.
  void clearPhase(const std::string& cleared, int maxSeconds) {
    int kills = 0;
    for (int second = 0; second < maxSeconds && !active(cleared); ++second) {
      for (engine::shooter::NpcVitals* vitals : liveEnemies()) {
        engine::shooter::DamageInfo shot;
        shot.amount = 1000;
        vitals->ApplyDamage(shot);
        ++kills;
      }
      for (int frame = 0; frame < GameHostFrames; ++frame) {
        host_->frame();
      }
    }
    std::printf("%s after %d kills, t=%.1f\n", cleared.c_str(), kills, engine::Time::time());
    ASSERT_TRUE(active(cleared)) << cleared << " did not come on within " << maxSeconds << " s";
  }

  static constexpr int GameHostFrames = app::GameHost::kFramesPerSecond;
};

TEST_P(CanyonTownTest, EachLevelNumberWakesOnlyItsOwnGroupAndCutscene) {
  const CanyonLevel& chosen = GetParam();
  enter(chosen);
  for (const CanyonLevel& level : kLevels) {
    const bool mine = level.level == chosen.level;
    EXPECT_EQ(active(levelPath(level, "Enemies")), mine) << level.key;
    EXPECT_EQ(active(levelPath(level, "Intro")), mine) << level.key;
    EXPECT_FALSE(active(levelPath(level, "Outro"))) << level.key;
  }
}

TEST_P(CanyonTownTest, EveryLevelCanBeFoughtToItsEnd) {
  const CanyonLevel& level = GetParam();
  enter(level);
  run("seconds 20");
  EXPECT_FALSE(active(levelPath(level, "Intro")));
  for (int phase = 2; phase <= level.phases; ++phase) {
    clearPhase(levelPath(level, "Enemies/Phase" + std::to_string(phase)), 90);
  }
  clearPhase(levelPath(level, "Outro"), 90);
}

INSTANTIATE_TEST_SUITE_P(Levels, CanyonTownTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<CanyonLevel>& param) {
                           return std::string("Level") + std::to_string(param.param.level);
                         });

}  // namespace
}  // namespace app
