/*
 * Plays whole missions on a small data set and checks what the player would meet, from the opening
 * cutscene to the paid reward. SetUp builds a data folder out of links and starts a GameHost on
 * it; enter() then puts the level and gun into static campaign state and loads the mission scene,
 * which has to come last. run() hands text commands to a ScriptRunner that steps frames, clicks
 * and checks, while kill() and component() reach the scene's objects directly. The campaign state
 * outlives the host, so it is reset both before and after a test. The tests skip the cutscene and
 * wait about three seconds before touching the HUD, which is inactive until the handover.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "armory/file_handling.h"
#include "campaign/enemey_counter.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_screen.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"
#include "state/game_variables.h"
#include "support/campaign_state.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::shooter::NpcGunner;
using engine::shooter::PlayerAvatar;
using engine::shooter::WeaponRack;
using engine::shooter::WeaponUnit;

// Build indices of scenes, as taken by the scripts' load-scene, expect-scene and until-scene
// commands.
constexpr int kMission = 4;
constexpr int kRange = 5;
constexpr int kMenu = 1;
constexpr int kLevels = 2;
// One number serves three places: the weapon data file "3.txt", the index into ActiveWeapons and
// the number the weapon rack reports as current.
constexpr int kAk74 = 3;

// tests/app/fixtures/mission_core_data: a small mission scene made of the mission prefabs on
// flat ground, serving chapter 1 levels 5 and 6 with two phases each; level 6 ends in a last
// cutscene. Scene 5 is a range: chapter 2 level 0, one sentry a phase, in front of the spawn. The
// data folder is the shipped one with the fixture's scenes and timelines, and weapon data whose
// AK-74 row carries an upgrade.
class MissionCoreTest : public ::testing::Test {
 protected:
  // The order matters: the cache path and the clean campaign state come before the host, the data
  // folder must be complete when the host is given it, and the preferences are written through the
  // running host.
  void SetUp() override {
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    support::resetCampaignState();
    const fs::path source(COMMANDO_SOURCE_DIR);
    const fs::path fixture = source / "tests/app/fixtures/mission_core_data";
    // Walks the shipped folder, so a fixture entry is picked up only where the shipped data has an
    // entry of the same name.
    for (const auto& entry : fs::directory_iterator(source / "data")) {
      const fs::path name = entry.path().filename();
      // Skipped here because a real WeaponData folder is built below; a link by that name would
      // already occupy the path.
      if (name == "WeaponData") {
        continue;
      }
      const fs::path own = fixture / name;
      if (name == "timelines") {
        // The game's timelines and the fixture's.
        fs::create_directory(data_ / name);
        // Both folders are linked file by file into one real directory. create_symlink throws when
        // the name is taken, so a fixture timeline must not share its file name with a shipped
        // one.
        for (const fs::path& folder : {entry.path(), own}) {
          for (const auto& file : fs::directory_iterator(folder)) {
            fs::create_symlink(file.path(), data_ / name / file.path().filename());
          }
        }
      } else {
        // The fixture's entry replaces the shipped one as a whole; nothing is merged below this
        // level.
        fs::create_directory_symlink(fs::exists(own) ? own : entry.path(), data_ / name);
      }
    }
    // A real directory, not a link: writing the AK-74 row through a link would change the shipped
    // weapon data in the source tree.
    fs::create_directory(data_ / "WeaponData");
    for (int gun = 0; gun < 7; ++gun) {
      const fs::path file = data_ / "WeaponData" / (std::to_string(gun) + ".txt");
      if (gun == kAk74) {
        // The upgrade test reads four of these back: 170 as range, 210 as the most ammo, 41 as
        // damage and 45 as clip size. The stream is a temporary, so the file is flushed and closed
        // by the end of the statement.
        std::ofstream(file) << "170\n210\n41\n0.1\n75\n45";
      } else {
        fs::copy_file(source / "data/WeaponData" / file.filename(), file);
      }
    }
    HostOptions options;
    options.dataDir = data_.path();
    options.saveDir = save_.path();
    host_ = std::make_unique<GameHost>(options);
    engine::Log::setEcho(false);
    // The starting save that later numbers build on: 500 coins turn into 740 after a 240 coin
    // reward, SceneNumberChapter1 goes from 5 to 6, and one health kit and two vision charges are
    // in stock.
    run("frames 2\nset-pref ChapterNumber int 1\nset-pref Level1Check int 1\n"
        "set-pref Coins int 500\nset-pref SceneNumberChapter1 int 5\n"
        "set-pref HealthKit int 1\nset-pref Vission int 2\n");
  }
  // The host goes first, so that whatever its destruction still does to the static campaign state
  // is wiped by the reset after it.
  void TearDown() override {
    host_.reset();
    support::resetCampaignState();
    unsetenv("XDG_CACHE_HOME");
  }

  // Enters the mission for chapter 1 `level` with `gun` chosen in the armory.
  void enter(int level, int gun) {
    // Written before the scene is loaded, because this static decides which level the mission
    // scene opens.
    game::GameVariables::Chapter1LevelNo = level;
    ASSERT_NE(game::FileHandling::THIS, nullptr);
    // Leaves exactly the chosen gun marked among the entries from 1 up, clearing the choice of an
    // earlier enter(). Entry 0 is left as it is. With gun 3, entry 3 becomes true and 1, 2 and
    // those after 3 false.
    for (std::size_t i = 1; i < game::FileHandling::THIS->ActiveWeapons.size(); ++i) {
      game::FileHandling::THIS->ActiveWeapons[i] = static_cast<int>(i) == gun;
    }
    // The two frames let the requested scene load and start before a test looks for its objects.
    run("load-scene " + std::to_string(kMission) + "\nframes 2\n");
  }

  // Each call makes a new runner over the same host, so the game carries on where the last script
  // left it. A failed script is an EXPECT: it prints the runner's messages and the test goes on.
  void run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(*host_, out, err);
    EXPECT_EQ(runner.run(script), ScriptRunner::kPassed) << err.str() << out.str();
  }
  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }
  template <typename T>
  T* component(const std::string& path) {
    // Null stands for both a missing object and an object without the component, so a caller that
    // needs to tell them apart has to use find().
    engine::GameObject* object = find(path);
    return object != nullptr ? object->getComponent<T>() : nullptr;
  }

  // A hit that kills whatever `path` is, from the player.
  void kill(const std::string& path) {
    // The ASSERTs here return from kill() only, not from the calling test, which carries on with
    // its next step.
    engine::GameObject* target = find(path);
    ASSERT_NE(target, nullptr) << path;
    engine::shooter::Damageable* body = engine::shooter::findDamageable(*target);
    ASSERT_NE(body, nullptr) << path;
    engine::shooter::DamageInfo hit;
    hit.amount = 1000;
    hit.attacker = find("/Mission/PlayerRig");
    // Applied straight to the body without firing a gun, so these kills come with no shots and no
    // head shots. The game reacts to them in the frames that follow, which is why callers run at
    // least one before checking.
    body->ApplyDamage(hit);
  }

  // Has no null check, so call it only while a scene with the player's rig is loaded.
  engine::Vector3 playerAt() { return find("/Mission/PlayerRig")->transform().position(); }

  support::TempDir save_;
  support::TempDir cache_;
  support::TempDir data_{"data"};
  // Declared after the temporary folders and so destroyed before them, should TearDown not have
  // released it already.
  std::unique_ptr<GameHost> host_;
};

TEST_F(MissionCoreTest, EachLevelOpensWithOnlyItsGroupAndCutsceneAndHandsOverAtItsSpawn) {
  struct Case {
    int level;
    const char* group;
    const char* other;
    engine::Vector3 spawn;
    float yaw;
    const char* objective;
  };
  // Level 5 and level 6 swap the roles of the two groups, so each group is seen both active and
  // inactive. The second round loads the mission anew on the same host, which also shows that
  // nothing of the first level lingers.
  const std::vector<Case> cases{
      {5, "/Level0", "/Level1", {0, 0, -20}, 0, "Clear the checkpoint"},
      {6, "/Level1", "/Level0", {6, 0, -16}, -30, "Hold the crossing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    enter(c.level, 1);
    const std::string group = c.group;
    const std::string other = c.other;
    // The skip button needs about a second to show, hence 1.2 seconds before the click; the
    // handover is over 3.2 seconds after it. The objective's New tag is then up and must be gone
    // after another 3.2 seconds.
    run("expect-active " + group + "/Enemies true\nexpect-active " + group + "/Intro true\n" +
        "expect-active " + other + "/Enemies false\nexpect-active " + other + "/Intro false\n" +
        "expect-active /Level1/Outro false\n"
        "expect-active /Mission/UiMain false\n"
        "expect-active /Mission/Screens/Cutscene/Bars true\n"
        "expect-field /Mission/PlayerRig/Player PlayerAvatar.crosshairEnabled false\n"
        "seconds 1.2\n"
        "click /Mission/Screens/Cutscene/Skip\n"
        "seconds 3.2\n" +
        "expect-active " + group + "/Intro false\n" +
        "expect-active /Mission/UiMain true\n"
        "expect-active /Mission/Screens/Cutscene/Bars false\n"
        "expect-field /Mission/PlayerRig/Player PlayerAvatar.crosshairEnabled true\n"
        "expect-text /Mission/UiMain/HUD/Objective/Text \"" +
        c.objective +
        "\"\n"
        "expect-active /Mission/UiMain/HUD/Objective/New true\n"
        "seconds 3.2\n"
        "expect-active /Mission/UiMain/HUD/Objective/New false\n");
    const engine::Vector3 at = playerAt();
    EXPECT_NEAR(at.x, c.spawn.x, 1e-3);
    EXPECT_NEAR(at.z, c.spawn.z, 1e-3);
    // Euler angles are read in the range 0 to 360, so a yaw of -30 is compared as 330.
    EXPECT_NEAR(find("/Mission/PlayerRig")->transform().eulerAngles().y,
                c.yaw < 0 ? c.yaw + 360 : c.yaw, 0.01);
  }
}

TEST_F(MissionCoreTest, TheChosenGunIsInTheHandsWithItsUpgradedStatsAndOnTheHud) {
  enter(5, kAk74);
  run("seconds 1.2\nclick /Mission/Screens/Cutscene/Skip\nseconds 3.2\n"
      "expect-field /Mission/UiMain/HUD/Ammo/GunIcon Image.sprite hud/gun_ak74\n"
      "expect-log \"--3\"\n");
  const auto* rack = component<WeaponRack>("/Mission/PlayerRig/CameraPivot/Weapons");
  ASSERT_NE(rack, nullptr);
  // The rack must hold the gun in hand, which is a separate matter from the gun merely being
  // carried, checked below.
  EXPECT_EQ(rack->currentWeaponNumber(), kAk74);
  const auto* ak = component<WeaponUnit>("/Mission/PlayerRig/CameraPivot/Weapons/AK-74");
  ASSERT_NE(ak, nullptr);
  EXPECT_TRUE(ak->carried);
  EXPECT_EQ(ak->damage, 41);
  EXPECT_FLOAT_EQ(ak->range, 170);
  EXPECT_EQ(ak->clipSize, 45);
  EXPECT_EQ(ak->maxAmmo, 210);
  // The gun not chosen stays behind; the pistol always comes.
  EXPECT_FALSE(component<WeaponUnit>("/Mission/PlayerRig/CameraPivot/Weapons/MP5")->carried);
  EXPECT_TRUE(component<WeaponUnit>("/Mission/PlayerRig/CameraPivot/Weapons/Pistol")->carried);
}

TEST_F(MissionCoreTest, PauseFreezesTheFightAndRestartPlaysTheSameLevelAfresh) {
  enter(5, 1);
  run("seconds 1.2\nclick /Mission/Screens/Cutscene/Skip\nseconds 3.2\n");
  // One of the four soldiers falls, so the tally has something to lose: "1/4" now has to read
  // "0/4" after the restart.
  kill("/Level0/Enemies/Phase1/SoldierA");
  run("frames 1\n"
      "expect-text /Mission/UiMain/HUD/Tally/Count \"1/4\"\n"
      "click /Mission/UiMain/HUD/PauseButton\n"
      "expect-active /Mission/UiMain/HUD/PausePanel true\n"
      "expect-text /Mission/UiMain/HUD/PausePanel/Window/Objective \"Clear the checkpoint\"\n"
      "expect-text /Mission/UiMain/HUD/PausePanel/Window/Kills \"1/4\"\n");
  // The time scale is global to the engine. Frames still run at 0, which is how the clicks and key
  // presses that close the panel get through.
  EXPECT_EQ(engine::Time::timeScale(), 0);
  run("click /Mission/UiMain/HUD/PausePanel/Window/Resume\n"
      "expect-active /Mission/UiMain/HUD/PausePanel false\n");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Escape or the controller's B does the same.
  run("hold Cancel on\nframes 1\nhold Cancel off\nframes 1\n"
      "expect-active /Mission/UiMain/HUD/PausePanel true\n"
      "hold Cancel on\nframes 1\nhold Cancel off\nframes 1\n"
      "expect-active /Mission/UiMain/HUD/PausePanel false\n");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Restart is pressed while the game is paused, so the checks after it also prove that the time
  // scale does not stay at 0 in the reloaded scene.
  run("click /Mission/UiMain/HUD/PauseButton\nframes 1\n"
      "click /Mission/UiMain/HUD/PausePanel/Window/Restart\n"
      "seconds 4\n"
      "expect-active /Level0/Enemies true\nexpect-active /Level0/Intro true\n"
      "expect-active /Level1/Enemies false\n"
      "expect-text /Mission/UiMain/HUD/Tally/Count \"0/4\"\n");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Looked up again after the restart, since the reload replaced the soldier that was killed.
  EXPECT_FALSE(component<engine::shooter::NpcVitals>("/Level0/Enemies/Phase1/SoldierA")->isDead());
}

// Leaves from the paused state. The click sound is checked before waiting for the scene change,
// and scene 1 is the main menu.
TEST_F(MissionCoreTest, PauseHomeLeavesForTheMainMenu) {
  enter(5, 1);
  run("seconds 1.2\nclick /Mission/Screens/Cutscene/Skip\nseconds 3.2\n"
      "click /Mission/UiMain/HUD/PauseButton\nframes 1\n"
      "click /Mission/UiMain/HUD/PausePanel/Window/Home\n"
      "expect-sound sfx_click\n"
      "until-scene 1\n");
}

TEST_F(MissionCoreTest, DeathShowsTheFailedScreenTheSoldiersHoldFireAndItsButtonsWork) {
  struct Case {
    const char* button;
    int scene;
  };
  // One death for each button, since either of them leaves the failed screen. Each round enters
  // level 6 afresh.
  for (const Case c : {Case{"Restart", kMission}, Case{"MainMenu", kMenu}}) {
    SCOPED_TRACE(c.button);
    enter(6, 1);
    run("seconds 1.2\nclick /Mission/Screens/Cutscene/Skip\nseconds 3.2\n");
    // Collected before the death and used only until a button is clicked; the scene change that
    // follows would leave these pointers dangling.
    std::vector<NpcGunner*> gunners;
    for (const char* name : {"SoldierE", "SoldierF"}) {
      gunners.push_back(component<NpcGunner>(std::string("/Level1/Enemies/Phase1/") + name));
      ASSERT_NE(gunners.back(), nullptr);
    }
    // They have the player in their sights.
    const auto* avatar = component<PlayerAvatar>("/Mission/PlayerRig/Player");
    ASSERT_NE(avatar, nullptr);
    // Lost hit points show that the player was under fire before dying. Without this the later
    // check that no gunner fires would also pass for soldiers who had never started.
    EXPECT_LT(avatar->hitPoints, avatar->maximumHitPoints);
    kill("/Mission/PlayerRig/Player");
    // The report comes once the player has fallen.
    run("frames 1\n"
        "expect-active /Mission/Screens/DeathScreen true\n"
        "expect-active /Mission/UiMain/TouchControls false\n"
        "expect-active /Mission/Screens/DeathScreen/Failed false\n"
        "seconds 1.6\n"
        "expect-active /Mission/Screens/DeathScreen/Failed true\n"
        "expect-text /Mission/Screens/DeathScreen/Failed/Window/Total/Value \"Failed\"\n"
        "expect-text /Mission/Screens/DeathScreen/Failed/Window/Kills/Coins \"0\"\n"
        "expect-field /Mission/Screens/DeathScreen/Failed/Window/Accuracy/Bar Slider.value 50\n");
    EXPECT_TRUE(game::PlayerStats::playerIsDead);
    // Steps a single frame at a time, so a short burst cannot slip between two looks at the
    // gunners.
    for (int frame = 0; frame < 180; ++frame) {
      run("frames 1\n");
      for (const NpcGunner* gunner : gunners) {
        ASSERT_FALSE(gunner->firing()) << "frame " << frame;
      }
    }
    run(std::string("click /Mission/Screens/DeathScreen/Failed/Window/Buttons/") + c.button +
        "\nseconds 4\nexpect-scene " + std::to_string(c.scene) + "\n");
    // Only the restart comes back to a scene with enemies and a death screen. There the death
    // flag, which is static, must have been cleared, or the new attempt would begin with a dead
    // player.
    if (c.scene == kMission) {
      run("expect-active /Level1/Enemies true\nexpect-active /Level1/Intro true\n"
          "expect-active /Mission/Screens/DeathScreen false\n");
      EXPECT_FALSE(game::PlayerStats::playerIsDead);
    }
  }
}

TEST_F(MissionCoreTest, ClearingTheLastPhasePaysTheRewardAndUnlocksTheNextLevel) {
  enter(5, 1);
  run("seconds 1.2\nclick /Mission/Screens/Cutscene/Skip\nseconds 3.2\n"
      "expect-text /Mission/UiMain/HUD/Tally/Count \"0/4\"\n"
      "expect-text /Mission/UiMain/HUD/Vision/Badge/Count \"2\"\n"
      "seconds 1.5\n");
  // Both soldiers fall before a frame is run, so the change of phase is seen in the single frame
  // that follows.
  kill("/Level0/Enemies/Phase1/SoldierA");
  kill("/Level0/Enemies/Phase1/SoldierB");
  run("frames 1\n"
      "expect-text /Mission/UiMain/HUD/Tally/Count \"2/4\"\n"
      "expect-active /Level0/Enemies/Phase2 true\n"
      "expect-text /Mission/UiMain/HUD/Objective/Text \"Stop the reinforcements\"\n"
      "expect-active /Mission/UiMain/HUD/Objective/New true\n"
      "expect-active /Mission/Screens/CompletionDialogue false\n"
      // The new goal keeps its tag for its own three seconds.
      "seconds 2\nexpect-active /Mission/UiMain/HUD/Objective/New true\n"
      "seconds 1.2\nexpect-active /Mission/UiMain/HUD/Objective/New false\n");
  // The second pair brings the tally to "2/4" again, not "4/4". The reward follows that count: 2 x
  // 100 for kills and 2 x 20 for objectives make 240. The coins stay at 500 while the result is
  // shown and become 740 on Continue.
  kill("/Level0/Enemies/Phase2/SoldierC");
  kill("/Level0/Enemies/Phase2/SoldierD");
  // The tally starts again with the phase, and the reward counts the kills of the last one.
  run("frames 1\n"
      "expect-text /Mission/UiMain/HUD/Tally/Count \"2/4\"\n"
      "expect-active /Mission/Screens/CompletionDialogue true\n"
      "frames 1\n"
      "click /Mission/Screens/CompletionDialogue/Window/Continue\n"
      "expect-active /Mission/Screens/CompletionDialogue false\n"
      "expect-active /Mission/Screens/Result true\n"
      "expect-text /Mission/Screens/Result/Window/Kills/Coins \"200\"\n"
      "expect-text /Mission/Screens/Result/Window/Objectives/Coins \"40\"\n"
      "expect-text /Mission/Screens/Result/Window/Headshots/Coins \"0\"\n"
      "expect-text /Mission/Screens/Result/Window/Accuracy/Coins \"0\"\n"
      "expect-text /Mission/Screens/Result/Window/Total/Value \"240\"\n"
      "expect-pref Coins 500\n"
      "frames 1\n"
      "click /Mission/Screens/Result/Window/Buttons/Continue\n"
      "expect-pref Coins 740\n"
      "expect-pref SceneNumberChapter1 6\n"
      "until-scene 2\n");
  // The level in memory has moved on together with the stored SceneNumberChapter1.
  EXPECT_EQ(game::GameVariables::Chapter1LevelNo, 6);
}

TEST_F(MissionCoreTest, ALastCutsceneEndsInTheCompletionDialogue) {
  enter(6, 1);
  run("seconds 1.2\nclick /Mission/Screens/Cutscene/Skip\nseconds 3.2\n");
  kill("/Level1/Enemies/Phase1/SoldierE");
  kill("/Level1/Enemies/Phase1/SoldierF");
  // Lets the second phase take over before its only soldier is hit.
  run("frames 1\n");
  kill("/Level1/Enemies/Phase2/SoldierG");
  // The outro comes between the last kill and the dialogue, so the dialogue must still be closed
  // while the cutscene bars are up and open once the outro has ended.
  run("frames 2\n"
      "expect-active /Level1/Outro true\n"
      "expect-log \"its here now: isLasttimeLine\"\n"
      "expect-active /Mission/Screens/Cutscene/Bars true\n"
      "expect-active /Mission/Screens/CompletionDialogue false\n"
      "seconds 3.2\n"
      "expect-active /Level1/Outro false\n"
      "expect-active /Mission/Screens/CompletionDialogue true\n");
  // The request for the dialogue is a static flag; it has to be down again once the dialogue is
  // open.
  EXPECT_FALSE(game::PlayerStats::showComplitionDialouge);
  // The outro leaves the player at (0, -20), away from the (6, -16) where level 6 begins.
  const engine::Vector3 at = playerAt();
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.z, -20, 1e-3);
}

// A tap on the kit, the V key (or the D-pad) for the vision.
TEST_F(MissionCoreTest, TheHudsAidsSpendTheStoredKitsAndVisionCharges) {
  // Replaces the single kit from SetUp before the mission loads, so that one is left over for the
  // key checks at the end.
  run("set-pref HealthKit int 2\n");
  enter(5, 1);
  // Escape skips the cutscene once its skip button shows.
  run("seconds 1.2\nexpect-active /Mission/Screens/Cutscene/Skip true\n"
      "hold Cancel on\nframes 1\nhold Cancel off\n"
      "expect-active /Mission/Screens/Cutscene/Skip false\nexpect-log \"Or Kitna Dabao Gay\"\n"
      "seconds 3.2\n"
      "expect-active /Level0/Intro false\n"
      "expect-text /Mission/UiMain/HUD/HealthKits/Count \"2\"\n");
  engine::shooter::DamageInfo hit;
  hit.amount = 70;
  auto* avatar = component<PlayerAvatar>("/Mission/PlayerRig/Player");
  // The damage comes first so that the kit has something to restore.
  avatar->ApplyDamage(hit);
  // Using a kit takes the stock from 2 to 1 in the HUD and in the save alike. The vision does the
  // same with its charges, and its button and badge stay off until the effect has run out, which
  // 200 frames cover.
  run("click /Mission/UiMain/HUD/HealthKits\n"
      "expect-field /Mission/PlayerRig/Player PlayerAvatar.hitPoints 55\n"
      "expect-text /Mission/UiMain/HUD/HealthKits/Count \"1\"\n"
      "expect-pref HealthKit 1\n"
      "expect-field /Mission/PostProcess ColorGrading.saturation 1\n"
      "hold \"Eagle Vision\" on\nframes 1\nhold \"Eagle Vision\" off\nframes 1\n"
      "expect-pref Vission 1\n"
      "expect-text /Mission/UiMain/HUD/Vision/Badge/Count \"1\"\n"
      "expect-active /Mission/UiMain/HUD/Vision/Badge false\n"
      "expect-interactable /Mission/UiMain/HUD/Vision false\n"
      "frames 200\n"
      "expect-interactable /Mission/UiMain/HUD/Vision true\n"
      "expect-active /Mission/UiMain/HUD/Vision/Badge true\n");
  // The keys reach no further than a finger: not under the pause panel, not after death.
  const std::string pressKit =
      "hold \"Health Kit\" on\nframes 1\nhold \"Health Kit\" off\nframes 1\n";
  // A kit is still in stock, so an unchanged count of 1 means that the key was ignored and not
  // that there was nothing to spend.
  run("click /Mission/UiMain/HUD/PauseButton\nframes 1\n" + pressKit +
      "expect-pref HealthKit 1\nclick /Mission/UiMain/HUD/PausePanel/Window/Resume\n");
  kill("/Mission/PlayerRig/Player");
  run("frames 1\n" + pressKit + "expect-pref HealthKit 1\n");
}

// The result screen's arithmetic for a level with kills and shots: coins for kills and head
// shots, and the accuracy (k / s + h / k) x 50 in whole percent.
int expectedTotal(int kills, int shots, int headShots, bool& gold) {
  // Both fractions are brought over the divisor shots x kills, so rounding down happens once, at
  // the end. With 1 kill, 10 shots and 1 head shot: (50 + 500) / 10 = 55 percent. Neither kills
  // nor shots may be zero.
  const int accuracy = (50 * kills * kills + 50 * headShots * shots) / (shots * kills);
  int accuracyEarns = 0;
  // The bands in whole percent: 81 and up is gold, 71 to 80 earns 1500, 61 to 70 earns 1000, 51 to
  // 60 earns 500, and 50 or less earns nothing.
  gold = accuracy >= 81;
  if (gold) {
    // Gold adds a mere 1 to the coin total. With 1 kill, 5 shots and 2 head shots the accuracy is
    // 110 percent and the total 100 + 20 + 400 + 1 = 521.
    accuracyEarns = 1;
  } else if (accuracy > 70) {
    accuracyEarns = 1500;
  } else if (accuracy > 60) {
    accuracyEarns = 1000;
  } else if (accuracy > 50) {
    accuracyEarns = 500;
  }
  // For 1 kill, 10 shots and 1 head shot this gives 100 + 20 + 200 + 500 = 820.
  return kills * 100 + kills * 20 + headShots * 200 + accuracyEarns;
}

TEST_F(MissionCoreTest, ALevelPlayedWithTheControlsPaysForItsKillsShotsAndHeadShots) {
  run("set-pref ChapterNumber int 2\n");
  // Set by hand because enter() writes the level of chapter 1 and loads the other mission scene.
  game::GameVariables::Chapter2LevelNo = 0;
  run("load-scene " + std::to_string(kRange) +
      "\nframes 2\n"
      "seconds 1.2\nclick /Mission/Screens/Cutscene/Skip\nseconds 3\n"
      // A touch to the right and down, onto the sentry's head, and the trigger held.
      "axis \"Mouse X\" 0.5\nframes 3\naxis \"Mouse X\" 0\n"
      "axis \"Mouse Y\" -0.5\nframes 1\naxis \"Mouse Y\" 0\nframes 1\n"
      "hold Fire1 on\nseconds 6\nhold Fire1 off\nframes 2\n"
      "expect-text /Mission/UiMain/HUD/Tally/Count \"1/2\"\n"
      "expect-active /Mission/Screens/CompletionDialogue true\n"
      "frames 1\nclick /Mission/Screens/CompletionDialogue/Window/Continue\n");
  // The number of shots and head shots depends on how the burst lands, so the expected reward is
  // worked out from the game's own counters. They are read before Continue leaves the result
  // screen.
  const int kills = game::EnemeyCounter::enemykilled;
  const int shots = game::PlayerStats::GunAmmoUsed;
  const int headShots = game::PlayerStats::headShots;
  // These stop the test before expectedTotal() could divide by zero.
  ASSERT_EQ(kills, 1);
  ASSERT_GT(shots, 1);
  EXPECT_GT(headShots, 0);
  bool gold = false;
  const int total = expectedTotal(kills, shots, headShots, gold);
  // Gold is checked twice, as the badge on the screen and as the stored preference, and the coins
  // must be the initial 500 plus the total.
  run("expect-active /Mission/Screens/Result true\n"
      "expect-text /Mission/Screens/Result/Window/Total/Value \"" +
      std::to_string(total) + "\"\n" + "expect-active /Mission/Screens/Result/Window/Total/Gold " +
      (gold ? "true" : "false") + "\nexpect-pref Gold " + (gold ? "1" : "0") +
      "\nframes 1\nclick /Mission/Screens/Result/Window/Buttons/Continue\n"
      "expect-pref Coins " +
      std::to_string(500 + total) + "\nexpect-pref SceneNumberChapter2 1\nuntil-scene 2\n");
}

TEST_F(MissionCoreTest, TheMissionInterfaceFitsEveryWindowShapeWithoutCoveringTheControls) {
  enter(5, 1);
  run("seconds 1.2\nclick /Mission/Screens/Cutscene/Skip\nseconds 3.2\n");
  // What a thumb or an eye must find on its own: the HUD's pieces and the touch controls' buttons
  // (the look pad and the stick's zone are the open ground between them).
  std::vector<engine::GameObject*> pieces;
  for (const char* parent : {"/Mission/UiMain/HUD", "/Mission/UiMain/TouchControls"}) {
    // Only direct children count as pieces; parts nested inside a piece may overlap one another
    // freely. The pointers stay good for the whole test because no scene is loaded after this.
    for (const auto& owned : find(parent)->children()) {
      engine::GameObject* child = owned.get();
      const std::string name = child->name();
      if (child->activeInHierarchy() && name != "Crosshair" && name != "LookPad" &&
          name != "MoveZone") {
        pieces.push_back(child);
      }
    }
  }
  // Measured without being opened, as only their frames matter here. They are checked against the
  // screen's edges but not against the HUD, which they may cover.
  const std::vector<std::string> windows{
      "/Mission/UiMain/HUD/PausePanel/Window", "/Mission/Screens/CompletionDialogue/Window",
      "/Mission/Screens/Result/Window", "/Mission/Screens/DeathScreen/Failed/Window",
      "/Mission/Screens/Cutscene/Skip"};
  // From ordinary wide and 4:3 windows to a very wide one and an upright one, where a layout is
  // most likely to run out of room.
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{640, 480},
                             std::pair{2560, 1080}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Frames are read again after every resize, since the layout follows this size.
    engine::UiScreen::setSize(w, h);
    const engine::Rect screen(0, 0, static_cast<float>(w), static_cast<float>(h));
    // Half a pixel of slack absorbs rounding when the interface is scaled.
    const auto inside = [&](const engine::Rect& r) {
      return r.xMin() >= screen.xMin() - 0.5f && r.yMin() >= screen.yMin() - 0.5f &&
             r.xMax() <= screen.xMax() + 0.5f && r.yMax() <= screen.yMax() + 0.5f;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const engine::Rect a = engine::RectTransform::frameOf(*pieces[i]).screenRect();
      EXPECT_TRUE(inside(a)) << pieces[i]->path();
      // Starting at i + 1 tests each pair once and never a piece against itself.
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        const engine::Rect b = engine::RectTransform::frameOf(*pieces[j]).screenRect();
        // Two rectangles are apart when one ends before the other begins on either axis. Shared
        // edges are allowed: spans of 0 to 100 and 100 to 200 do not overlap.
        const bool apart = a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() ||
                           b.yMax() <= a.yMin();
        EXPECT_TRUE(apart) << pieces[i]->path() << " covers " << pieces[j]->path();
      }
    }
    for (const std::string& path : windows) {
      EXPECT_TRUE(inside(engine::RectTransform::frameOf(*find(path)).screenRect())) << path;
    }
  }
  // The screen size is static and would carry over into later tests. The checks in the loop are
  // EXPECTs, so a failed one does not keep the test from getting here.
  engine::UiScreen::setSize(1280, 720);
}

}  // namespace
}  // namespace app
