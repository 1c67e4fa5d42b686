#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "armory/file_handling.h"
#include "campaign/enemey_counter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_placement.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/soldier_state.h"
#include "platform/shooter/weapon_rack.h"
#include "state/game_variables.h"
#include "support/case_name.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

using engine::shooter::NpcVitals;
using game::GameVariables;

constexpr int kDesertBase = 6;
const std::vector<std::string> kLevelRoots{"/Level0", "/Level7", "/Level8"};

// One level of the desert base as the player meets it.
struct LevelCase {
  const char* name;
  int level;
  const char* root;
  int gun;
  const char* gunIcon;
  engine::Vector3 spawn;
  float yaw;
  const char* goal;
};

const LevelCase kLevels[] = {
    {"Level0Rescue",
     0,
     "/Level0",
     1,
     "hud/gun_mp5",
     {-92, 0, -92},
     45,
     "RESCUE: Free Reyes from the east bunker."},
    {"Level7Destroy",
     7,
     "/Level7",
     3,
     "hud/gun_ak74",
     {134, 0, -24},
     270,
     "DESTROY: Blow the three fuel tankers."},
    {"Level8Eliminate",
     8,
     "/Level8",
     6,
     "hud/gun_m4",
     {-104, 0, 8},
     90,
     "ELIMINATE: Kill Colonel Drago."},
};

// Scene 6 on the shipped data, entered as the armory's continue button enters it: chapter 2,
// the chosen level and the chosen gun.
class DesertBaseTest : public support::GameSceneFixture {
 protected:
  void SetUp() override {
    startHost();
    run("frames 2\nset-pref ChapterNumber int 2\nset-pref Level1Check int 1\n"
        "set-pref Coins int 500\n");
  }
  void enter(int level, int gun) {
    GameVariables::Chapter2LevelNo = level;
    ASSERT_NE(game::FileHandling::THIS, nullptr);
    for (std::size_t i = 1; i < game::FileHandling::THIS->ActiveWeapons.size(); ++i) {
      game::FileHandling::THIS->ActiveWeapons[i] = static_cast<int>(i) == gun;
    }
    run("set-pref SceneNumberChapter2 int " + std::to_string(level) + "\nload-scene " +
        std::to_string(kDesertBase) + "\nframes 2\n");
  }

  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }
  bool active(const std::string& path) {
    engine::GameObject* object = find(path);
    return object != nullptr && object->activeInHierarchy();
  }
  template <typename T>
  T* component(const std::string& path) {
    engine::GameObject* object = find(path);
    return object != nullptr ? object->getComponent<T>() : nullptr;
  }

  // Skips the cutscene at `path` once its button shows, and lets its last seconds play out.
  // Each cutscene after the opening has its skip button of its own, Skip<name>.
  void skipCutscene(const std::string& path, const std::string& button) {
    ASSERT_TRUE(active(path)) << path;
    run("seconds 3.2\nclick /Mission/Screens/Cutscene/" + button + "\nseconds 3.3\n");
    ASSERT_FALSE(active(path)) << path << " still plays";
  }
  void skipOpening(const std::string& root) { skipCutscene(root + "/Opening", "Skip"); }

  static void collectLiveEnemies(engine::GameObject& object, std::vector<NpcVitals*>& out) {
    if (!object.activeInHierarchy()) {
      return;
    }
    if (auto* vitals = object.getComponent<NpcVitals>();
        vitals != nullptr && vitals->isEnemy && !vitals->isDead()) {
      out.push_back(vitals);
    }
    for (const auto& child : object.children()) {
      collectLiveEnemies(*child, out);
    }
  }
  // Every enemy standing now, placed or spawned.
  std::vector<NpcVitals*> liveEnemies() {
    std::vector<NpcVitals*> alive;
    for (const auto& root : host_->scenes().activeScene().roots()) {
      collectLiveEnemies(*root, alive);
    }
    return alive;
  }

  // Kills the enemies of the running phase as they come (its spawners' too) until `next`, the
  // phase's cleared object, comes on. The player is kept standing: the run is about the
  // level's flow, not about surviving it.
  void clearPhase(const std::string& phase, const std::string& next, int expectedKills) {
    SCOPED_TRACE(phase);
    ASSERT_TRUE(active(phase));
    ASSERT_FALSE(active(next)) << next << " is on before its phase is cleared";
    auto* avatar = component<engine::shooter::PlayerAvatar>("/Mission/PlayerRig/Player");
    ASSERT_NE(avatar, nullptr);
    int kills = 0;
    for (int round = 0; round < 90; ++round) {
      avatar->hitPoints = avatar->maximumHitPoints;
      for (NpcVitals* vitals : liveEnemies()) {
        engine::shooter::DamageInfo hit;
        hit.amount = 10000;
        hit.attacker = find("/Mission/PlayerRig");
        vitals->ApplyDamage(hit);
        ++kills;
      }
      run("frames 1\n");
      if (active(next)) {
        break;
      }
      run("seconds 1\n");
    }
    ASSERT_TRUE(active(next)) << next << " never came on";
    EXPECT_EQ(kills, expectedKills);
  }

  // Through the completion dialogue to the result.
  void openResult() {
    run("seconds 0.5\nexpect-active /Mission/Screens/CompletionDialogue true\n"
        "click /Mission/Screens/CompletionDialogue/Window/Continue\n");
  }
  // The result pays the last phase's kills and its continue button unlocks the next level.
  void collectReward(int lastPhaseKills, int progressAfter) {
    run("expect-active /Mission/Screens/Result true\n");
    const int total = lastPhaseKills * 120;
    run("expect-text /Mission/Screens/Result/Window/Kills/Coins \"" +
        std::to_string(lastPhaseKills * 100) + "\"\n" +
        "expect-text /Mission/Screens/Result/Window/Total/Value \"" + std::to_string(total) +
        "\"\nframes 1\nclick /Mission/Screens/Result/Window/Buttons/Continue\n" +
        "expect-pref Coins " + std::to_string(500 + total) + "\n" +
        "expect-pref SceneNumberChapter2 " + std::to_string(progressAfter) + "\nuntil-scene 2\n");
  }

  engine::GameObject& player() { return *find("/Mission/PlayerRig"); }
};

class DesertBaseLevelTest : public DesertBaseTest,
                            public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DesertBaseLevelTest, OpensWithOnlyItsGroupAndCutsceneAndHandsOverAtItsSpawnWithTheGun) {
  const LevelCase& c = GetParam();
  enter(c.level, c.gun);
  for (const std::string& root : kLevelRoots) {
    const bool mine = root == c.root;
    EXPECT_EQ(active(root + "/Enemies"), mine) << root;
    EXPECT_EQ(active(root + "/Opening"), mine) << root;
  }
  run("expect-active /Mission/UiMain false\n"
      "expect-active /Mission/Screens/Cutscene/Bars true\n"
      "expect-field /Mission/PlayerRig/Player PlayerAvatar.crosshairEnabled false\n");
  skipOpening(c.root);
  run(std::string("expect-active /Mission/UiMain true\n") +
      "expect-field /Mission/PlayerRig/Player PlayerAvatar.crosshairEnabled true\n" +
      "expect-field /Mission/UiMain/HUD/Ammo/GunIcon Image.sprite " + c.gunIcon + "\n" +
      "expect-text /Mission/UiMain/HUD/Objective/Text \"" + c.goal + "\"\n" +
      "expect-text /Mission/UiMain/HUD/Tally/Count \"0/" +
      std::to_string(component<game::EnemeyCounter>(std::string(c.root) + "/Enemies/Phase1")
                         ->Totalenemeycount) +
      "\"\n");
  const auto* rack =
      component<engine::shooter::WeaponRack>("/Mission/PlayerRig/CameraPivot/Weapons");
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(rack->currentWeaponNumber(), c.gun);
  const engine::Vector3 at = player().transform().position();
  EXPECT_NEAR(at.x, c.spawn.x, 1e-3);
  EXPECT_NEAR(at.z, c.spawn.z, 1e-3);
  EXPECT_NEAR(at.y, c.spawn.y, 0.5) << "the spawn stands on the ground";
  EXPECT_NEAR(player().transform().eulerAngles().y, c.yaw, 0.01);
}

INSTANTIATE_TEST_SUITE_P(DesertBase, DesertBaseLevelTest, ::testing::ValuesIn(kLevels),
                         support::CaseName());

TEST_F(DesertBaseTest, Level0GateThenCompoundThenTheRescueInTheBunker) {
  enter(0, 1);
  skipOpening("/Level0");
  clearPhase("/Level0/Enemies/Phase1", "/Level0/Enemies/Phase2", 5);
  run("expect-text /Mission/UiMain/HUD/Objective/Text \"Clear the compound to the bunker.\"\n");
  clearPhase("/Level0/Enemies/Phase2", "/Level0/Enemies/Rescue", 8);
  run("expect-active /Level0/Enemies/Rescue/Beacon true\n"
      "expect-active /Level0/Enemies/Captive true\n"
      "expect-active /Level0/Enemies/CellBars true\n"
      "expect-active /Level0/Enemies/Rescue/RescueCut false\n");
  // Walk in through the bunker door.
  engine::shooter::placePlayer(player(), {40, 0, 21.5}, engine::Quaternion::Euler(0, 0, 0));
  run("axis Vertical 1\nseconds 1.5\naxis Vertical 0\nframes 2\n"
      "expect-active /Level0/Enemies/Rescue/RescueCut true\n"
      "expect-active /Level0/Enemies/Captive false\n"
      "expect-active /Level0/Enemies/CellBars false\n"
      "expect-log \"its here now: isLasttimeLine\"\n");
  skipCutscene("/Level0/Enemies/Rescue/RescueCut", "SkipRescueCut");
  run("expect-text /Mission/Screens/CompletionDialogue/Window/Message \"Reyes is out. Black Sand "
      "knows we are here.\"\n");
  openResult();
  collectReward(8, 1);
}

TEST_F(DesertBaseTest, Level7FenceMotorPoolTheTankersBlowThenTheCounterAttack) {
  enter(7, 3);
  skipOpening("/Level7");
  clearPhase("/Level7/Enemies/Phase1", "/Level7/Enemies/Phase2", 7);
  clearPhase("/Level7/Enemies/Phase2", "/Level7/Enemies/Demolition", 9);
  // The charges go off in the cutscene: the tankers blow half a second apart.
  run("expect-active /Level7/Enemies/Phase3 false\n"
      "seconds 4.3\n"
      "expect-active /Level7/Enemies/Convoy/Tanker1/Wreck true\n"
      "expect-active /Level7/Enemies/Convoy/Tanker2/Wreck false\n"
      "seconds 0.5\n"
      "expect-active /Level7/Enemies/Convoy/Tanker2/Wreck true\n"
      "expect-active /Level7/Enemies/Convoy/Tanker3/Wreck false\n"
      "seconds 0.5\n"
      "expect-active /Level7/Enemies/Convoy/Tanker3/Wreck true\n"
      "seconds 7\n"
      "expect-active /Level7/Enemies/Demolition false\n"
      "expect-active /Level7/Enemies/Phase3 true\n"
      "expect-active /Mission/UiMain true\n");
  clearPhase("/Level7/Enemies/Phase3", "/Level7/Enemies/FuelEnd", 7);
  skipCutscene("/Level7/Enemies/FuelEnd", "SkipFuelEnd");
  openResult();
  collectReward(7, 8);
}

TEST_F(DesertBaseTest, Level7SquadFollowsOnUseTheRoadSendsColeAheadAndTheMinesAreLive) {
  enter(7, 3);
  skipOpening("/Level7");
  auto* diaz = component<engine::shooter::SoldierState>("/Level7/Enemies/Diaz");
  auto* cole = component<engine::shooter::SoldierState>("/Level7/Enemies/Cole");
  ASSERT_NE(diaz, nullptr);
  ASSERT_NE(cole, nullptr);
  EXPECT_FALSE(diaz->followPlayer);
  ASSERT_TRUE(engine::shooter::ShooterHooks::current().useSoldier(
      *find("/Level7/Enemies/Diaz/Model/Torso/Chest")));
  EXPECT_TRUE(diaz->followPlayer);
  // With the road clear, the first trigger down it sends Cole running to the checkpoint.
  clearPhase("/Level7/Enemies/Phase1", "/Level7/Enemies/Phase2", 7);
  engine::shooter::placePlayer(player(), {106, 0, -20}, engine::Quaternion::Euler(0, -90, 0));
  run("axis Vertical 1\nseconds 1.2\naxis Vertical 0\nseconds 11\n");
  // He takes the order and runs down the road; a fight on the way may pull him on from there.
  EXPECT_TRUE(cole->leadPlayer);
  EXPECT_TRUE(cole->orderedMove);
  const engine::Vector3 post = find("/Level7/Enemies/ColeCheckpoint")->transform().position();
  EXPECT_LT(engine::Vector3::Distance(cole->startPosition, post), 0.5f);
  EXPECT_LT(cole->transform().position().x, 92.0f);
  EXPECT_LT(
      engine::Vector3::Distance(diaz->transform().position(), player().transform().position()),
      6.0f)
      << "Diaz kept up";
  // Off the road the ground is mined.
  auto* avatar = component<engine::shooter::PlayerAvatar>("/Mission/PlayerRig/Player");
  avatar->hitPoints = avatar->maximumHitPoints;
  engine::shooter::placePlayer(player(), {80, 0, -27}, engine::Quaternion::Euler(0, 180, 0));
  run("axis Vertical 1\nseconds 1\naxis Vertical 0\nframes 2\n"
      "expect-active /Level7/Enemies/Minefield/Mine1/Blast true\n");
  EXPECT_LT(avatar->hitPoints, avatar->maximumHitPoints);
}

// The compound's front wall leads a player coming round its corner along the wall to the gate:
// the breach must blow for him too, and the closed gate must not cut the compound off the
// navigation mesh, or nobody could walk a path in once it is open.
TEST_F(DesertBaseTest, Level8BreachBlowsForAPlayerComingAlongTheFrontWall) {
  enter(8, 6);
  skipOpening("/Level8");
  clearPhase("/Level8/Enemies/Phase1", "/Level8/Enemies/Phase2", 11);
  engine::shooter::placePlayer(player(), {-19, 0, 12.5}, engine::Quaternion::Euler(0, 90, 0));
  run("expect-active /Level8/Enemies/Breach/FrontGate/Left true\n"
      "axis Vertical 1\nseconds 1.2\naxis Vertical 0\nframes 2\n"
      "expect-active /Level8/Enemies/Breach/FrontGate/Left false\n");
  EXPECT_GT(component<engine::shooter::PlayerAvatar>("/Mission/PlayerRig/Player")->hitPoints, 50)
      << "the charges went off in the player's face";
}

TEST_F(DesertBaseTest, Level8BarracksBreachFlightAndTheFinale) {
  enter(8, 6);
  skipOpening("/Level8");
  clearPhase("/Level8/Enemies/Phase1", "/Level8/Enemies/Phase2", 11);
  // The gate stays shut until the player walks up to it; then the charges blow it open.
  engine::shooter::placePlayer(player(), {0, 0, 0}, engine::Quaternion::Euler(0, 0, 0));
  run("expect-active /Level8/Enemies/Breach/FrontGate/Left true\n"
      "expect-active /Level8/Enemies/Phase2/Beacon true\n"
      "axis Vertical 1\nseconds 1.5\naxis Vertical 0\nframes 2\n"
      "expect-active /Level8/Enemies/Breach/FrontGate/Left false\n"
      "expect-active /Level8/Enemies/Breach/FrontGate/Right false\n"
      "expect-active /Level8/Enemies/Phase2/Beacon false\n");
  clearPhase("/Level8/Enemies/Phase2", "/Level8/Enemies/Flight", 9);
  skipCutscene("/Level8/Enemies/Flight", "SkipFlight");
  run("expect-active /Level8/Enemies/BackGate false\nexpect-active /Level8/Enemies/Phase3 true\n");
  clearPhase("/Level8/Enemies/Phase3", "/Level8/Enemies/Finale", 7);
  // The last level's skip shows the result at once; the completion dialogue still follows.
  run("seconds 3.2\nclick /Mission/Screens/Cutscene/SkipFinale\n"
      "expect-active /Mission/Screens/Result true\n"
      "seconds 3.3\nexpect-active /Level8/Enemies/Finale false\n"
      "expect-active /Mission/Screens/CompletionDialogue true\n");
  collectReward(7, 9);
}

}  // namespace
}  // namespace app
