/*
 * Plays five levels of one scene from their opening cutscene to the result screen and checks what
 * the player would meet on the way. The table kLevels feeds the parameterized tests, while the
 * single-level tests fetch their row through levelNumber. A test calls enter, which picks the
 * level and gun before loading the scene, then skipIntro to get past the cutscene, and only then
 * fights with clearPhase or moves with placePlayer. Scripts passed to run advance the game's time,
 * click its buttons and hold many of the expectations; the remaining checks read scene objects
 * directly between those scripts.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "armory/file_handling.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/landmine.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_placement.h"
#include "state/game_variables.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

constexpr int kCanyonTown = 8;

// Chapter 2 levels 2 to 6 are the canyon town's five level groups, slot 0 first. Each level is
// entered with a different gun, so the HUD can only show the one that was chosen.
struct CanyonLevel {
  // Written both to Chapter2LevelNo and to the SceneNumberChapter2 pref by enter, and looked up by
  // levelNumber.
  int level;
  const char* key;
  // Counts the first phase too, which is never waited for: with 3, the test waits for Phase2, then
  // Phase3, then the outro.
  int phases;
  // Kills that the result pays for, at 120 coins each on top of the starting 500: a last phase of
  // 5 must leave 500 + 600 = 1100.
  int lastPhaseSize;
  // Index into ActiveWeapons. It must be 1 or more, since enter leaves slot 0 alone, and must
  // match gunIcon.
  int gun;
  const char* gunIcon;
  const char* goal;
};

constexpr std::array<CanyonLevel, 5> kLevels{{
    {2, "L2", 2, 5, 1, "hud/gun_mp5", "RESCUE: Free the pilot at the market."},
    {3, "L3", 2, 7, 2, "hud/gun_scarl", "HOLD: Keep the bridge for the column."},
    {4, "L4", 2, 6, 3, "hud/gun_ak74", "DESTROY: Blow the three fuel trucks."},
    {5, "L5", 2, 7, 4, "hud/gun_ar15", "REACH: Get to the radio station."},
    {6, "L6", 3, 5, 6, "hud/gun_m4", "ELIMINATE: Kill the warlord Kassar."},
}};

// A number that is not in the table gives the first row, so a mistyped number plays level 2
// instead of failing here.
const CanyonLevel& levelNumber(int number) {
  for (const CanyonLevel& level : kLevels) {
    if (level.level == number) {
      return level;
    }
  }
  return kLevels.front();
}

// For the row with key L3, "Outro" becomes "/Levels/L3/Outro"; rest takes no leading slash.
std::string levelPath(const CanyonLevel& level, const std::string& rest) {
  return std::string("/Levels/") + level.key + "/" + rest;
}

class CanyonTownTest : public support::GameSceneFixture {
 protected:
  // The 500 coins are the base that the payout check adds to, so the two amounts must change
  // together.
  void SetUp() override {
    startHost();
    // A player in chapter 2 has long passed the first level, which lets the chosen gun come.
    run("frames 2\nset-pref ChapterNumber int 2\nset-pref Level1Check int 1\n"
        "set-pref Coins int 500\n");
  }
  // Enters the scene for the level with its gun chosen, as the armory's continue button does.
  void enter(const CanyonLevel& level) {
    game::GameVariables::Chapter2LevelNo = level.level;
    ASSERT_NE(game::FileHandling::THIS, nullptr);
    auto& carried = game::FileHandling::THIS->ActiveWeapons;
    // Switches the other guns off as well as the chosen one on: with gun 3, slot 3 is set and the
    // rest from slot 1 up are cleared.
    for (std::size_t gun = 1; gun < carried.size(); ++gun) {
      carried[gun] = static_cast<int>(gun) == level.gun;
    }
    run("set-pref SceneNumberChapter2 int " + std::to_string(level.level) + "\nload-scene " +
        std::to_string(kCanyonTown) + "\nframes 2\n");
  }

  // Skips the opening cutscene as soon as its button shows; its last 3 s then play out.
  void skipIntro() { run("seconds 3.1\nclick /Mission/Screens/Cutscene/Skip\nseconds 3.2\n"); }

  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }

  // A path that finds nothing counts as inactive, so a false answer does not show that the object
  // exists.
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
    // Soldiers already shot must drop out, or clearPhase would hit them again on its next round.
    std::erase_if(all, [](const engine::shooter::NpcVitals* vitals) {
      return !vitals->isEnemy || vitals->isDead() || !vitals->enabled();
    });
    return all;
  }

  // Shoots down every enemy in play, again as reinforcements arrive, until `next` comes on.
  void clearPhase(const std::string& next, int maxSeconds) {
    // Each round lasts 0.1 s, so 120 seconds allow 1200 rounds. The check on next comes first: if
    // it is already on, nobody is shot.
    for (int step = 0; step < maxSeconds * 10 && !active(next); ++step) {
      // The list is gathered anew each round, which picks up fresh spawns and keeps no pointer
      // across the run call below, where the game moves on.
      for (engine::shooter::NpcVitals* vitals : liveEnemies()) {
        engine::shooter::DamageInfo shot;
        shot.amount = 1000;
        shot.attacker = find("/Mission/PlayerRig");
        vitals->ApplyDamage(shot);
      }
      run("seconds 0.1\n");
    }
    // A failed ASSERT leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_TRUE(active(next)) << next << " did not come on within " << maxSeconds << " s";
  }

  // Moves the rig without turning it. The call below needs its namespace, because a plain
  // placePlayer inside the class would find this method.
  void placePlayer(engine::Vector3 at) {
    engine::GameObject* rig = find("/Mission/PlayerRig");
    ASSERT_NE(rig, nullptr);
    engine::shooter::placePlayer(*rig, at, rig->transform().rotation());
  }

  // Uses EXPECT because ASSERT macros cannot be used in a function that returns a value. A missing
  // object is recorded as a failure and yields a default vector.
  engine::Vector3 positionOf(const std::string& path) {
    engine::GameObject* object = find(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr ? object->transform().position() : engine::Vector3{};
  }
};

class CanyonLevelTest : public CanyonTownTest, public ::testing::WithParamInterface<CanyonLevel> {};

TEST_P(CanyonLevelTest, OpensWithItsGroupAndCutsceneAndHandsOverAtItsSpawnWithTheChosenGun) {
  const CanyonLevel& chosen = GetParam();
  enter(chosen);
  // Walks the whole table, not just the chosen row, to catch a second level's group or intro left
  // on beside the right one.
  for (const CanyonLevel& level : kLevels) {
    const bool mine = level.level == chosen.level;
    EXPECT_EQ(active(levelPath(level, "Enemies")), mine) << level.key;
    EXPECT_EQ(active(levelPath(level, "Intro")), mine) << level.key;
    EXPECT_FALSE(active(levelPath(level, "Outro"))) << level.key;
  }
  run("expect-active /Mission/UiMain false\n");
  skipIntro();
  run("expect-active " + levelPath(chosen, "Intro") +
      " false\n"
      "expect-active /Mission/UiMain true\n"
      "expect-field /Mission/PlayerRig/Player PlayerAvatar.crosshairEnabled true\n"
      "expect-field /Mission/UiMain/HUD/Ammo/GunIcon Image.sprite " +
      chosen.gunIcon + "\nexpect-text /Mission/UiMain/HUD/Objective/Text \"" + chosen.goal +
      "\"\n");
  engine::GameObject* spawn = find(levelPath(chosen, "Spawn"));
  ASSERT_NE(spawn, nullptr);
  engine::GameObject* rig = find("/Mission/PlayerRig");
  ASSERT_NE(rig, nullptr);
  // Only x and z are compared below, so the rig's height may differ from the spawn object's.
  const engine::Vector3 at = rig->transform().position();
  const engine::Vector3 expected = spawn->transform().position();
  EXPECT_NEAR(at.x, expected.x, 1e-3);
  EXPECT_NEAR(at.z, expected.z, 1e-3);
  // Folds the difference into -180 to 180 degrees, so headings either side of north still match:
  // 359.98 against 0.01 gives 359.97, which becomes -0.03 and passes.
  const float yawGap =
      std::remainder(rig->transform().eulerAngles().y - spawn->transform().eulerAngles().y, 360.0f);
  EXPECT_NEAR(yawGap, 0, 0.05);
}

TEST_P(CanyonLevelTest, IsFoughtPhaseByPhaseToTheResultScreen) {
  const CanyonLevel& level = GetParam();
  enter(level);
  skipIntro();
  // Starts at 2 because a phase is known to be cleared by the next one coming on. The last phase
  // has no successor, so the outro stands in for it after the loop.
  for (int phase = 2; phase <= level.phases; ++phase) {
    const std::string next = levelPath(level, "Enemies/Phase" + std::to_string(phase));
    EXPECT_FALSE(active(next)) << "phase " << phase << " came before its turn";
    clearPhase(next, 120);
  }
  EXPECT_FALSE(active(levelPath(level, "Outro")));
  clearPhase(levelPath(level, "Outro"), 120);
  // The closing cutscene plays with the player out of the way, then the mission is over.
  run("expect-active /Mission/Screens/Cutscene/Bars true\n"
      "seconds 12\n"
      "expect-active " +
      levelPath(level, "Outro") +
      " false\n"
      "expect-active /Mission/Screens/CompletionDialogue true\n"
      "frames 1\n"
      "click /Mission/Screens/CompletionDialogue/Window/Continue\n"
      "expect-active /Mission/Screens/Result true\n"
      "frames 1\n"
      "click /Mission/Screens/Result/Window/Buttons/Continue\n");
  // No shot was fired and no head hit: each kill of the last phase is worth 100 + 20.
  run("expect-pref Coins " + std::to_string(500 + 120 * level.lastPhaseSize) + "\n");
  // Every track, binding, asset and spawn of the level found what it names.
  for (const engine::LogLine& line : engine::Log::lines()) {
    // Anything logged above or below Info fails the test, and the line's own text is printed to
    // show which.
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CanyonLevelTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<CanyonLevel>& param) {
                           // Gives names such as Level2, built from the level number. They must
                           // stay unique and free of punctuation for the test framework to accept
                           // them.
                           return std::string("Level") + std::to_string(param.param.level);
                         });

// Puts the player on the OrderCorporal object's own position, then expects both soldiers to hold
// posts 10 m apart, at x -5 and 5.
TEST_F(CanyonTownTest, TheBridgeSquadIsOrderedToItsPostsWhenThePlayerWalksUp) {
  const CanyonLevel& level = levelNumber(3);
  enter(level);
  skipIntro();
  placePlayer(positionOf(levelPath(level, "Enemies/OrderCorporal")));
  // The order holds them there (until the player uses them again), whatever fight comes first.
  run("frames 2\n"
      "expect-field /Levels/L3/Enemies/Corporal AI.orderedMove true\n"
      "expect-field /Levels/L3/Enemies/Corporal AI.startPosition \"[-5, 0, -1.5]\"\n"
      "expect-field /Levels/L3/Enemies/Rifleman AI.orderedMove true\n"
      "expect-field /Levels/L3/Enemies/Rifleman AI.startPosition \"[5, 0, -1.5]\"\n");
}

// Timing is the point here. clearPhase returns within about 0.1 s of the outro coming on, so the
// checks fall just after 2.1, 2.6 and 3.1 s, each between one truck's turn and the next.
TEST_F(CanyonTownTest, TheTankersBlowOneAfterAnotherInTheClosingCutscene) {
  const CanyonLevel& level = levelNumber(4);
  enter(level);
  skipIntro();
  clearPhase(levelPath(level, "Enemies/Phase2"), 120);
  clearPhase(levelPath(level, "Outro"), 120);
  const std::string tankers = levelPath(level, "Enemies/Tankers/");
  run("expect-active " + tankers + "Tanker1/Fire false\n");
  // The outro's signal at 2 s starts the chain; the trucks follow 0.5 s apart.
  run("seconds 2.1\nexpect-active " + tankers + "Tanker1/Fire true\nexpect-active " + tankers +
      "Tanker2/Fire false\nseconds 0.5\nexpect-active " + tankers +
      "Tanker2/Fire true\nexpect-active " + tankers + "Tanker3/Fire false\nseconds 0.5\n" +
      "expect-active " + tankers + "Tanker3/Fire true\nexpect-active " + tankers +
      "Tanker3/Wreck true\n");
}

// Covers two separate steps: the first placement sets off the charges, the second swaps the
// markers.
TEST_F(CanyonTownTest, CrossingTheBridgeSetsOffTheChargesAndMovesTheMarker) {
  const CanyonLevel& level = levelNumber(5);
  enter(level);
  skipIntro();
  const std::string enemies = levelPath(level, "Enemies/");
  run("expect-active " + enemies + "MarkerBridge true\nexpect-active " + enemies +
      "MarkerStation false\n");
  // Both charges must be unspent beforehand, or the check after the trigger would prove nothing
  // about what set them off.
  for (const char* charge : {"Charge1", "Charge2"}) {
    EXPECT_FALSE(find(enemies + "BridgeCharges/" + charge)
                     ->getComponent<engine::shooter::Landmine>()
                     ->detonated());
  }
  placePlayer(positionOf(enemies + "ChargeTrigger"));
  run("frames 10\n");
  for (const char* charge : {"Charge1", "Charge2"}) {
    EXPECT_TRUE(find(enemies + "BridgeCharges/" + charge)
                    ->getComponent<engine::shooter::Landmine>()
                    ->detonated())
        << charge;
  }
  EXPECT_FALSE(game::PlayerStats::playerIsDead) << "the charges blow ahead of the player";
  placePlayer(positionOf(enemies + "NextMarker"));
  run("frames 10\nexpect-active " + enemies + "MarkerBridge false\nexpect-active " + enemies +
      "MarkerStation true\n");
}

}  // namespace
}  // namespace app
