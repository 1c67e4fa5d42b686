/*
 * Headless checks of scene 9: what it holds after loading, the volume of its ambience, weapon
 * switching and firing. SetUp starts a host for each test, which then drives it with script lines
 * through run and looks at the live objects through find and rack. Those objects belong to the
 * loaded scene, so the tests load it and let some time pass before they look anything up.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/soldier_state.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"
#include "state/game_variables.h"
#include "support/game_scene_fixture.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using engine::shooter::NpcRoster;
using engine::shooter::PlayerAvatar;
using engine::shooter::WeaponRack;
using engine::shooter::WeaponUnit;

// The test arena from the real data folder, run headless in a private save and cache folder.
class ArenaSceneTest : public support::GameSceneFixture {
 protected:
  void SetUp() override { startHost(); }

  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }

  // Null when the player, its avatar or its rack is missing, so callers assert on the result
  // before they use it.
  WeaponRack* rack() {
    engine::GameObject* player = find("/PlayerRig/Player");
    const PlayerAvatar* avatar = player != nullptr ? player->getComponent<PlayerAvatar>() : nullptr;
    return avatar != nullptr ? avatar->weaponRack() : nullptr;
  }
};

TEST_F(ArenaSceneTest, LoadsCleanWithAnArmedPlayerThreeEnemiesAndAnAlly) {
  run("load-scene 9\nseconds 1\nexpect-scene 9\n");

  for (const engine::LogLine& line : engine::Log::lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  }

  WeaponRack* weapons = rack();
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ(weapons->currentWeaponNumber(), 1);
  ASSERT_NE(weapons->currentWeapon(), nullptr);
  EXPECT_TRUE(weapons->currentWeapon()->gameObject().activeInHierarchy());
  EXPECT_NE(weapons->grenade.get(), nullptr);

  engine::GameObject* manager = find("/NPC Manager");
  ASSERT_NE(manager, nullptr);
  const NpcRoster* roster = manager->getComponent<NpcRoster>();
  ASSERT_NE(roster, nullptr);
  // Three enemies and one ally make four. The fatal form stops the test before the loop reads
  // entries of a roster of another size.
  ASSERT_EQ(roster->size(), 4u);
  for (std::size_t i = 0; i < roster->size(); ++i) {
    EXPECT_NE(roster->at(i), nullptr) << i;
  }
  for (const char* soldier : {"/Soldier1", "/Soldier2", "/Soldier3"}) {
    engine::GameObject* head = find(std::string(soldier) + "/Model/Head");
    ASSERT_NE(head, nullptr) << soldier;
    EXPECT_EQ(WeaponUnit::bodyPartOf(*head), engine::shooter::BodyPart::Head) << soldier;
  }
}

TEST_F(ArenaSceneTest, TheAmbientWindPlaysAtTheStoredMusicVolume) {
  // The last check still expects 0.25 although the setting is 0.75 by then: the source takes its
  // volume at the start of the scene and does not follow later changes.
  run(R"(
    set-pref Music float 0.25
    load-scene 9
    seconds 0.5
    expect-field /Ambience AudioSource.volume 0.25
    expect-field /Ambience AudioSource.playing true
    set-pref Music float 0.75
    seconds 0.5
    expect-field /Ambience AudioSource.volume 0.25
  )");
}

TEST_F(ArenaSceneTest, ThePlayerSwitchesFromTheMp5ToThePistol) {
  run("load-scene 9\nseconds 1\n");
  WeaponRack* weapons = rack();
  ASSERT_NE(weapons, nullptr);
  WeaponUnit* mp5 = weapons->currentWeapon();
  ASSERT_NE(mp5, nullptr);

  // The MP5 pointer was taken before this switch, so that the test can see afterwards that the old
  // weapon was put away.
  weapons->selectWeapon(0);
  run("frames 2\n");
  EXPECT_EQ(weapons->currentWeaponNumber(), 0);
  ASSERT_NE(weapons->currentWeapon(), nullptr);
  EXPECT_TRUE(weapons->currentWeapon()->gameObject().activeInHierarchy());
  EXPECT_FALSE(mp5->gameObject().activeInHierarchy());
}

TEST_F(ArenaSceneTest, AScriptHoldingFireEmptiesMagazineRoundsIntoTheLevelCounter) {
  run("load-scene 9\nseconds 1\n");
  WeaponRack* weapons = rack();
  ASSERT_NE(weapons, nullptr);
  WeaponUnit* gun = weapons->currentWeapon();
  ASSERT_NE(gun, nullptr);
  const int before = game::PlayerStats::GunAmmoUsed;
  const int clip = gun->roundsInClip;
  run("hold Fire1 on\nseconds 0.5\nhold Fire1 off\nframes 2\n");
  EXPECT_GT(game::PlayerStats::GunAmmoUsed, before) << "the held button fired the gun";
  // The counter is static, so only differences count: a clip going from 30 to 26 must raise it by
  // 4. This holds as long as no reload falls within the half second.
  EXPECT_EQ(game::PlayerStats::GunAmmoUsed - before, clip - gun->roundsInClip);
  const int after = game::PlayerStats::GunAmmoUsed;
  run("seconds 0.5\n");
  EXPECT_EQ(game::PlayerStats::GunAmmoUsed, after) << "letting go stops the fire";
}

}  // namespace
}  // namespace app
