#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/bot_controls.h"
#include "app/autoplay/level_player.h"
#include "app/autoplay/screen_reader.h"
#include "app/game_host.h"
#include "armory/file_handling.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/soldier_state.h"
#include "state/game_variables.h"
#include "support/case_name.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

// A chapter 2 level whose last beat waits for the player at a marked place: the phase that
// marks it, and what comes on once he gets there.
struct MarkedGoal {
  const char* name;
  int level;
  int scene;
  const char* marked;
  const char* reached;
};

const MarkedGoal kGoals[] = {
    {"DesertBaseRescue", 0, 6, "/Level0/Enemies/Rescue", "/Level0/Enemies/Rescue/RescueCut"},
    {"OilFieldExtract", 1, 7, "/Level1/Extract", "/OilFieldOutro"},
};

// Scenes 6 to 8 as the armory's continue button enters them, for the bot to play.
class ChapterTwoBotTest : public support::GameSceneFixture {
 protected:
  void SetUp() override {
    startHost();
    run("frames 2\nset-pref ChapterNumber int 2\nset-pref Level1Check int 1\n");
  }
  bool active(const std::string& path) {
    const engine::GameObject* object = host_->scenes().findByPath(path);
    return object != nullptr && object->activeInHierarchy();
  }

  // Every hostile soldier in play falls, as the player's shots would have it.
  void killHostiles() {
    std::vector<engine::shooter::NpcVitals*> all;
    for (const auto& root : host_->scenes().activeScene().roots()) {
      root->getComponentsInChildren(all);
    }
    for (engine::shooter::NpcVitals* vitals : all) {
      const auto* soldier = vitals->gameObject().getComponent<engine::shooter::SoldierState>();
      if (vitals->isEnemy && !vitals->isDead() && vitals->gameObject().activeInHierarchy() &&
          (soldier == nullptr || soldier->factionNum != 1)) {
        engine::shooter::DamageInfo shot;
        shot.amount = 10000;
        shot.attacker = host_->scenes().findByPath("/Mission/PlayerRig");
        vitals->ApplyDamage(shot);
      }
    }
  }
};

// The bot, on its own, walks from wherever the fight left it to the marker the level lights:
// the fight is cleared by code, the walk is the bot's.
class MarkedGoalTest : public ChapterTwoBotTest,
                       public ::testing::WithParamInterface<MarkedGoal> {};

TEST_P(MarkedGoalTest, TheBotWalksToTheLitMarkerOnceThePhasesAreCleared) {
  const MarkedGoal& c = GetParam();
  game::GameVariables::Chapter2LevelNo = c.level;
  run("set-pref SceneNumberChapter2 int " + std::to_string(c.level) + "\nload-scene " +
      std::to_string(c.scene) + "\nframes 2\n");
  autoplay::ScreenReader screen(host_->scenes());
  autoplay::BotControls controls;
  autoplay::LevelPlayer bot(host_->engine(), screen, controls, 1);
  bot.begin(autoplay::LevelId{2, c.level});
  // Three minutes of game time at most; the player never falls, the walk is what is tried.
  constexpr int kFrames = 180 * GameHost::kFramesPerSecond;
  int frame = 0;
  for (; frame < kFrames && !active(c.reached); ++frame) {
    if (frame % 30 == 0 && !active(c.marked)) {
      killHostiles();
    }
    if (auto* avatar = engine::shooter::PlayerAvatar::active()) {
      avatar->hitPoints = avatar->maximumHitPoints;
    }
    bot.tick();
    host_->frame();
  }
  EXPECT_TRUE(active(c.reached)) << "the bot was " << bot.activity() << " at " << bot.position().x
                                 << ", " << bot.position().z;
}

INSTANTIATE_TEST_SUITE_P(ChapterTwo, MarkedGoalTest, ::testing::ValuesIn(kGoals),
                         support::CaseName());

// A level whose squad waits by the spawn for the player's word.
struct Squad {
  const char* name;
  int level;
  int scene;
  const char* first;
  const char* second;
};

const Squad kSquads[] = {
    {"CanyonTownLevel6", 6, 8, "/Levels/L6/Enemies/Sergeant", "/Levels/L6/Enemies/Gunner"},
    {"DesertBaseLevel7", 7, 6, "/Level7/Enemies/Diaz", "/Level7/Enemies/Cole"},
    {"DesertBaseLevel8", 8, 6, "/Level8/Enemies/Diaz", "/Level8/Enemies/Cole"},
};

class SquadTest : public ChapterTwoBotTest, public ::testing::WithParamInterface<Squad> {};

// The bot gives the squad its word before the fight.
TEST_P(SquadTest, TheBotCallsTheSquadToFollowBeforeTheFight) {
  const Squad& c = GetParam();
  game::GameVariables::Chapter2LevelNo = c.level;
  run("set-pref SceneNumberChapter2 int " + std::to_string(c.level) + "\nload-scene " +
      std::to_string(c.scene) + "\nframes 2\n");
  autoplay::ScreenReader screen(host_->scenes());
  autoplay::BotControls controls;
  autoplay::LevelPlayer bot(host_->engine(), screen, controls, 1);
  bot.begin(autoplay::LevelId{2, c.level});
  const auto follows = [this](const char* path) {
    const engine::GameObject* soldier = host_->scenes().findByPath(path);
    return soldier != nullptr &&
           soldier->getComponent<engine::shooter::SoldierState>()->followPlayer;
  };
  // The opening, then half a minute of play at most.
  for (int frame = 0;
       frame < 40 * GameHost::kFramesPerSecond && !(follows(c.first) && follows(c.second));
       ++frame) {
    bot.tick();
    host_->frame();
  }
  EXPECT_TRUE(follows(c.first)) << "the bot was " << bot.activity();
  EXPECT_TRUE(follows(c.second)) << "the bot was " << bot.activity();
}

INSTANTIATE_TEST_SUITE_P(ChapterTwo, SquadTest, ::testing::ValuesIn(kSquads), support::CaseName());

}  // namespace
}  // namespace app
