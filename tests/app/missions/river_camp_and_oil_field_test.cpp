#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "armory/file_handling.h"
#include "campaign/screen_fade_control.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_placement.h"
#include "platform/shooter/soldier_state.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"
#include "state/game_variables.h"
#include "support/case_name.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

using engine::GameObject;
using engine::shooter::NpcVitals;
using engine::shooter::SoldierState;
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
  const char* won;   // what the second phase's last death starts
  const char* goal;  // where the player must then go for the outro, or null
  const char* outro;
  const char* blast;  // switched on by the outro's explosions, or null
  int enemies;
  int gun;
  const char* gunIcon;
};

constexpr MissionLevel kLevels[] = {
    {"RiverCampLevel5", 5, 1, 5, "/Level5", "/Level6", "/CutScene5", "/CutScene6", "/Level5Spawn",
     "/Level5/Phase2", "/River5Outro", nullptr, "/River5Outro", nullptr, 14, 3, "hud/gun_ak74"},
    {"RiverCampLevel6", 5, 1, 6, "/Level6", "/Level5", "/CutScene6", "/CutScene5", "/Level6Spawn",
     "/Level6/Phase2", "/River6Outro", nullptr, "/River6Outro", "/Level6/Convoy/Truck3/Fire", 17, 6,
     "hud/gun_m4"},
    {"OilFieldLevel1", 7, 2, 1, "/Level1", nullptr, "/CutScene1", nullptr, "/Level1Spawn",
     "/Level1/Phase2", "/Level1/Extract", "/Level1/Extract/EastGate", "/OilFieldOutro",
     "/Level1/TankFarm/Tank3/Fire", 15, 2, "hud/gun_scarl"},
};

constexpr const char* kPlayerRoot = "/Mission/PlayerRig";
constexpr const char* kSkip = "/Mission/Screens/Cutscene/Skip";
constexpr const char* kTally = "/Mission/UiMain/HUD/Tally/Count";
constexpr const char* kCompletion = "/Mission/Screens/CompletionDialogue";
constexpr const char* kOffTheMesh =
    "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition "
    "NPC closer to navmesh.";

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

int factionOf(const NpcVitals& vitals) {
  const SoldierState* soldier = vitals.gameObject().getComponent<SoldierState>();
  return soldier != nullptr ? soldier->factionNum : 0;
}

// The river camp and the oil field on the shipped data, entered as the armory's continue button
// enters them: the stored chapter, the chosen level and the chosen gun.
class RiverCampAndOilFieldTest : public support::GameSceneFixture {
 protected:
  void SetUp() override { startHost(); }
  // `progress` is the stored count of the chapter's completed levels.
  void enter(const MissionLevel& level, int progress) {
    (level.chapter == 1 ? GameVariables::Chapter1LevelNo : GameVariables::Chapter2LevelNo) =
        level.level;
    run("frames 2\n");
    ASSERT_NE(game::FileHandling::THIS, nullptr);
    auto& carried = game::FileHandling::THIS->ActiveWeapons;
    for (std::size_t gun = 1; gun < carried.size(); ++gun) {
      carried[gun] = static_cast<int>(gun) == level.gun;
    }
    const std::string progressKey =
        level.chapter == 1 ? "SceneNumberChapter1" : "SceneNumberChapter2";
    run("set-pref ChapterNumber int " + std::to_string(level.chapter) + "\nset-pref " +
        progressKey + " int " + std::to_string(progress) +
        "\nset-pref Level1Check int 1\nset-pref Coins int 500\nload-scene " +
        std::to_string(level.scene) + "\nframes 2\n");
  }
  void enter(const MissionLevel& level) { enter(level, level.level); }

  // Waits for the skip button, presses it and lets the cutscene's last seconds play.
  void skipCutscene() { run(std::string("seconds 3.2\nclick ") + kSkip + "\nseconds 3.5\n"); }

  GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }
  bool active(const std::string& path) {
    GameObject* object = find(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr && object->activeInHierarchy();
  }

  std::vector<NpcVitals*> livingSoldiers() {
    std::vector<NpcVitals*> all;
    for (const auto& root : host_->scenes().activeScene().roots()) {
      collectVitals(*root, all);
    }
    std::erase_if(all, [](NpcVitals* v) { return v->isDead(); });
    return all;
  }

  void kill(NpcVitals& vitals) {
    engine::shooter::DamageInfo shot;
    shot.amount = 1000;
    shot.attacker = find(kPlayerRoot);
    vitals.ApplyDamage(shot);
  }

  // Kills every hostile soldier alive now, the phase's and the faction war's, as the player's
  // shots would; the friendly ones live.
  void killHostiles() {
    for (NpcVitals* vitals : livingSoldiers()) {
      if (vitals->isEnemy && factionOf(*vitals) != 1) {
        kill(*vitals);
      }
    }
  }

  // Fights the phase as its enemies come (placed ones at once, spawned ones as they appear)
  // until `next` is active; false after `seconds` of game time.
  bool fightUntil(const std::string& next, int seconds) {
    for (int second = 0; second < seconds; ++second) {
      killHostiles();
      run("frames 2\n");
      if (active(next)) {
        return true;
      }
      run("seconds 1\n");
    }
    return false;
  }
};

class EachLevelTest : public RiverCampAndOilFieldTest,
                      public ::testing::WithParamInterface<MissionLevel> {};

TEST_P(EachLevelTest, TheChosenLevelBringsOnlyItsGroupAndCutsceneAndStartsAtItsSpawn) {
  const MissionLevel& level = GetParam();
  enter(level);
  EXPECT_TRUE(active(level.group));
  EXPECT_TRUE(active(level.cutscene));
  if (level.otherGroup != nullptr) {
    EXPECT_FALSE(active(level.otherGroup));
    EXPECT_FALSE(active(level.otherCutscene));
  }
  EXPECT_FALSE(active(level.phase2));
  EXPECT_FALSE(active(level.outro));
  EXPECT_FALSE(active("/Mission/UiMain"));
  skipCutscene();
  EXPECT_FALSE(active(level.cutscene));
  run(std::string("expect-active /Mission/UiMain true\nexpect-text ") + kTally + " \"0/" +
      std::to_string(level.enemies) + "\"\nexpect-field /Mission/UiMain/HUD/Ammo/GunIcon " +
      "Image.sprite " + level.gunIcon + "\n");
  const auto* rack =
      find("/Mission/PlayerRig/CameraPivot/Weapons")->getComponent<engine::shooter::WeaponRack>();
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(rack->currentWeaponNumber(), level.gun);
  const engine::Transform& player = find(kPlayerRoot)->transform();
  const engine::Transform& spawn = find(level.spawn)->transform();
  EXPECT_NEAR(player.position().x, spawn.position().x, 1e-3);
  EXPECT_NEAR(player.position().z, spawn.position().z, 1e-3);
  EXPECT_NEAR(player.eulerAngles().y, spawn.eulerAngles().y, 0.01);
}

TEST_P(EachLevelTest, IsFoughtPhaseByPhaseToItsResultScreenAndPays) {
  const MissionLevel& level = GetParam();
  enter(level);
  skipCutscene();
  ASSERT_TRUE(fightUntil(level.phase2, 60)) << "the first phase's last death starts the second";
  // Every soldier of the phase, placed or spawned, stood on the navigation mesh.
  run("expect-no-log \"" + std::string(kOffTheMesh) + "\"\n");
  EXPECT_FALSE(active(level.outro));
  ASSERT_TRUE(fightUntil(level.won, 120)) << "the second phase's last death starts the end";
  if (level.goal != nullptr) {
    EXPECT_FALSE(active(level.outro));
    engine::shooter::placePlayer(*find(kPlayerRoot), find(level.goal)->transform());
    run("frames 5\n");
  }
  ASSERT_TRUE(active(level.outro));
  EXPECT_FALSE(active(kCompletion));
  run("seconds 11.5\n");
  if (level.blast != nullptr) {
    EXPECT_TRUE(active(level.blast));
  }
  // The outros that close a chapter's story fade to black over their last seconds.
  if (const auto* fade =
          find(std::string(level.outro) + "/CutCam")->getComponent<game::ScreenFadeControl>()) {
    EXPECT_GT(fade->fadeMaterial->color().a, 0.5f);
  }
  // Eight kills in the last phase and not a shot fired: 800 + 160 + 0 + 0.
  run(std::string("seconds 2.5\nexpect-active ") + level.outro + " false\nexpect-active " +
      kCompletion +
      " true\nframes 1\nclick /Mission/Screens/CompletionDialogue/Window/Continue\n"
      "expect-active /Mission/Screens/Result true\n"
      "expect-text /Mission/Screens/Result/Window/Total/Value \"960\"\n"
      "frames 1\nclick /Mission/Screens/Result/Window/Buttons/Continue\nexpect-pref Coins 1460\n" +
      "expect-pref " + (level.chapter == 1 ? "SceneNumberChapter1 " : "SceneNumberChapter2 ") +
      std::to_string(level.level + 1) + "\nexpect-no-log \"" + kOffTheMesh + "\"\nuntil-scene 2\n");
}

INSTANTIATE_TEST_SUITE_P(RiverCampAndOilField, EachLevelTest, ::testing::ValuesIn(kLevels),
                         support::CaseName());

// The river camp's levels are fought beside militia that spawn in while the level's war is on:
// their deaths, and those of the raiders they fight, count for nothing.
TEST_F(RiverCampAndOilFieldTest, TheMilitiaFightBesideThePlayerAndTheirWarCountsNothing) {
  const MissionLevel& level = kLevels[0];
  enter(level);
  EXPECT_TRUE(active("/Level5/FactionWar"))
      << "level 5 is the next to play: the war starts at once";
  skipCutscene();
  run("seconds 30\n");
  // The militia may have taken some of the phase already; the war's own dead change nothing.
  const int counted = game::PlayerStats::EnemeyCount;
  const std::string tally = find(kTally)->getComponent<engine::Text>()->text();
  int militia = 0;
  int raiders = 0;
  for (NpcVitals* vitals : livingSoldiers()) {
    if (vitals->factionWarAgent) {
      (factionOf(*vitals) == 1 ? militia : raiders) += 1;
      kill(*vitals);
    }
  }
  EXPECT_GT(militia, 0);
  EXPECT_GT(raiders, 0);
  EXPECT_EQ(game::PlayerStats::EnemeyCount, counted);
  run(std::string("frames 1\nexpect-text ") + kTally + " \"" + tally + "\"\n");
  ASSERT_TRUE(fightUntil(level.phase2, 5));
  EXPECT_FALSE(active("/Level5/FactionWar")) << "taking the south bank ends the war there";
  EXPECT_TRUE(active("/Level5/Phase2/MilitiaCrossing"));
}

// A replay of a finished level starts its war when the cutscene ends, never at its start.
TEST_F(RiverCampAndOilFieldTest, AReplayedLevelStartsItsWarWhenTheCutsceneEnds) {
  struct Case {
    const MissionLevel& level;
    const char* war;
  };
  for (const Case& c :
       {Case{kLevels[0], "/Level5/FactionWar"}, Case{kLevels[1], "/Level6/FactionWar"}}) {
    SCOPED_TRACE(c.level.name);
    enter(c.level, 7);
    EXPECT_FALSE(active(c.war));
    skipCutscene();
    EXPECT_TRUE(active(c.war));
  }
}

// Ammunition is scarce: a crate on the way lays out clips for the carried guns only, and a clip
// walked over tops up that gun's reserve.
TEST_F(RiverCampAndOilFieldTest, ACrateLaysOutClipsOfTheCarriedGunsOnly) {
  const MissionLevel& level = kLevels[0];
  enter(level);
  skipCutscene();
  const std::string crate = "/Level5/LandingCache/Clip";
  for (int gun = 0; gun < 7; ++gun) {
    EXPECT_EQ(active(crate + std::to_string(gun)), gun == 0 || gun == level.gun) << gun;
  }
  auto* ak = find("/Mission/PlayerRig/CameraPivot/Weapons/AK-74")
                 ->getComponent<engine::shooter::WeaponUnit>();
  ASSERT_NE(ak, nullptr);
  ak->ammo = 10;
  engine::shooter::placePlayer(*find(kPlayerRoot),
                               find(crate + std::to_string(level.gun))->transform());
  run("frames 5\n");
  EXPECT_EQ(ak->ammo, 10 + ak->clipSize);
  EXPECT_FALSE(active(crate + std::to_string(level.gun)));
}

}  // namespace
}  // namespace app
