/*
 * Tests how weapons in a scene take their figures from a catalogue, and how a HUD image follows
 * the gun model that is active. The first fixture gives catalogue and weapons different numbers,
 * so a value read back tells which side it came from. A test sets ActiveWeapons, adds the
 * component with specs() and runs a frame; expectRow and expectScene then tell changed weapons
 * from untouched ones. The log, the settings store pointer and GameVariables live outside the
 * fixture objects, so the set-up resets what the tests depend on.
 */
#include "armory/weapon_loadout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "armory/file_handling.h"
#include "armory/gun_icon_switch.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/ui/image.h"
#include "platform/shooter/weapon_unit.h"
#include "state/game_variables.h"

namespace game {
namespace {

using engine::shooter::WeaponUnit;

// Row i of the test catalogue: range 10i + 1.5, ammunition 100 + i + 0.9, damage 20 + i + 0.5,
// interval 0.1 (i + 1), force 30 + i + 0.7, clip 10 + i.
std::array<float, 6> row(int gun) {
  // Gun 4 gets 41.5, 104.9, 24.5, 0.5, 34.7 and 14. The fractions expose truncation: the tests
  // expect 104, 24 and 34 for ammunition, damage and force, where rounding 104.9 and 34.7 would
  // give 105 and 35.
  const auto i = static_cast<float>(gun);
  return {10 * i + 1.5f, 100 + i + 0.9f, 20 + i + 0.5f, 0.1f * (i + 1), 30 + i + 0.7f, 10 + i};
}

// The catalogue (without weapon data folders, so its configured rows stand) and seven weapons as
// a mission scene configures them: range 1, 5 rounds, clip 3, the pistol not marked carried,
// weapon 2 carried.
class WeaponSpecsTest : public ::testing::Test {
 protected:
  WeaponSpecsTest() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::Paths::setCurrent(nullptr);
    engine::SettingsStore::setCurrent(&store_);
    engine::Scene& scene = engine_.scenes().replaceWithEmpty("Mission");
    engine::GameObject& catalogueObject = scene.createRoot("Catalogue");
    // Inactive until the rows are filled, so that anything the component does on activation
    // already finds the test's figures.
    catalogueObject.setActive(false);
    catalogue = &catalogueObject.addComponent<FileHandling>();
    for (int gun = 0; gun < FileHandling::kGunCount; ++gun) {
      catalogue->GunsDetails.FileNumber[static_cast<std::size_t>(gun)].DataSet = row(gun);
    }
    catalogueObject.setActive(true);
    // Drops whatever the activation logged, since some tests expect an empty log or exactly one
    // line.
    engine::Log::clear();

    engine::GameObject& player = scene.createRoot("Weapons");
    for (int gun = 0; gun < FileHandling::kGunCount; ++gun) {
      auto& unit = player.addChild("Gun" + std::to_string(gun)).addComponent<WeaponUnit>();
      unit.range = 1;
      unit.ammo = 5;
      unit.maxAmmo = 5;
      unit.clipSize = 3;
      // Clips in the rows run from 10 to 16, so a 2 still found here afterwards proves that the
      // loaded rounds were left alone.
      unit.roundsInClip = 2;
      unit.carried = gun == 2;
      weapons.push_back(&unit);
    }
    // While this is 0 a chosen gun is not applied, so the tests that choose one need it raised
    // before their first frame.
    GameVariables::Level1Check = 1;
  }
  // The store was registered by address, so the pointer is cleared before store_ is destroyed with
  // the fixture.
  ~WeaponSpecsTest() override { engine::SettingsStore::setCurrent(nullptr); }

  // Fills theseWeapons in gun order, because an entry's index ties the weapon to its row and its
  // ActiveWeapons flag. The catalogue is not passed in; the component has to find it. Each call
  // adds another object to the active scene.
  WeaponSpecs& specs() {
    engine::GameObject& object = engine_.scenes().activeScene().createRoot("Specs");
    auto& component = object.addComponent<WeaponSpecs>();
    for (WeaponUnit* unit : weapons) {
      component.theseWeapons.emplace_back(unit);
    }
    return component;
  }

  void frame() { engine_.frame(1.0 / 60.0); }

  static void expectRow(const WeaponUnit& unit, int gun) {
    SCOPED_TRACE("gun " + std::to_string(gun));
    const auto values = row(gun);
    EXPECT_FLOAT_EQ(unit.range, values[0]);
    EXPECT_EQ(unit.ammo, 100 + gun);
    EXPECT_EQ(unit.maxAmmo, 100 + gun);
    EXPECT_EQ(unit.damage, 20 + gun);
    EXPECT_FLOAT_EQ(unit.shotInterval, values[3]);
    EXPECT_EQ(unit.force, 30 + gun);
    EXPECT_EQ(unit.clipSize, 10 + gun);
    EXPECT_EQ(unit.roundsInClip, 2) << "the rounds in the clip are not set from the catalogue";
  }
  static void expectScene(const WeaponUnit& unit, int gun) {
    SCOPED_TRACE("gun " + std::to_string(gun));
    EXPECT_FLOAT_EQ(unit.range, 1);
    EXPECT_EQ(unit.ammo, 5);
    EXPECT_EQ(unit.clipSize, 3);
    EXPECT_EQ(unit.carried, gun == 2);
  }

  // Members are destroyed in reverse order, so the store outlives the engine and the scene objects
  // in it.
  engine::SettingsStore store_;
  engine::Engine engine_;
  FileHandling* catalogue = nullptr;
  std::vector<WeaponUnit*> weapons;
};

TEST_F(WeaponSpecsTest, WithNoGunChosenOnlyThePistolTakesItsRow) {
  catalogue->ActiveWeapons = {};
  specs();
  frame();
  expectRow(*weapons[0], 0);
  EXPECT_FALSE(weapons[0]->carried) << "the pistol's carry flag is not touched";
  for (int gun = 1; gun < FileHandling::kGunCount; ++gun) {
    expectScene(*weapons[static_cast<std::size_t>(gun)], gun);
  }
  EXPECT_TRUE(engine::Log::lines().empty());
}

TEST_F(WeaponSpecsTest, TheChosenGunIsCarriedAndTakesItsRow) {
  catalogue->ActiveWeapons = {};
  catalogue->ActiveWeapons[4] = true;
  specs();
  frame();
  expectRow(*weapons[0], 0);
  expectRow(*weapons[4], 4);
  EXPECT_TRUE(weapons[4]->carried);
  // expectScene also checks that weapon 2 is still carried: choosing gun 4 adds a carried weapon
  // without taking the earlier one away.
  for (int gun : {1, 2, 3, 5, 6}) {
    expectScene(*weapons[static_cast<std::size_t>(gun)], gun);
  }
  EXPECT_TRUE(engine::Log::contains("--4"));
  // The one line belongs to gun 4; setting the pistol's row logs nothing.
  EXPECT_EQ(engine::Log::lines().size(), 1u);
}

TEST_F(WeaponSpecsTest, AmmunitionIsTruncatedForTheReserveAndTheCeiling) {
  catalogue->GunsDetails.FileNumber[0].DataSet[1] = 199.99f;
  // Called directly, without a frame, so the method must be able to reach the catalogue on its
  // own. Rounding 199.99 would show up as 200.
  specs().PistolSpecsSet();
  EXPECT_EQ(weapons[0]->ammo, 199);
  EXPECT_EQ(weapons[0]->maxAmmo, 199);
}

TEST_F(WeaponSpecsTest, BeforeTheFirstLevelIsDoneOnlyThePistolIsSetAndTheFlagIsRaisedAfter) {
  struct Case {
    int chapter, scene, flagAfter;
  };
  for (const Case c : {Case{1, 1, 1}, Case{1, 2, 0}, Case{2, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " scene " << c.scene);
    // The three passes share one engine and one set of weapons, so the flag and weapon 5's mark
    // are put back each time. Chapter 2 keeps scene value 1 to show that both numbers must match
    // before the flag is raised.
    GameVariables::Level1Check = 0;
    GameVariables::ChapterNumber = c.chapter;
    GameVariables::SceneNumberChapter1 = c.scene;
    catalogue->ActiveWeapons = {};
    catalogue->ActiveWeapons[5] = true;
    weapons[5]->carried = false;
    specs();
    frame();
    expectRow(*weapons[0], 0);
    EXPECT_FALSE(weapons[5]->carried);
    EXPECT_FLOAT_EQ(weapons[5]->range, 1);
    EXPECT_EQ(GameVariables::Level1Check.get(), c.flagAfter);
  }
}

TEST_F(WeaponSpecsTest, MissingPiecesAreReportedAndTheRestApplies) {
  catalogue->ActiveWeapons = {};
  catalogue->ActiveWeapons[3] = true;
  catalogue->ActiveWeapons[6] = true;
  WeaponSpecs& component = specs();
  // Gun 3 is chosen but its entry is now empty. Gun 6 comes later in the list and must still get
  // its row, so the gap may not end the loop.
  component.theseWeapons[3].reset();
  component.theseWeapons.emplace_back(weapons[1]);
  frame();
  expectRow(*weapons[6], 6);
  EXPECT_TRUE(engine::Log::contains(
      "WeaponSpecs on /Specs: gun 3: no weapon is set in theseWeapons; nothing applied"));
  EXPECT_TRUE(engine::Log::contains(
      "WeaponSpecs on /Specs: theseWeapons has 8 entries but there are 7 guns; the entries past "
      "them are left alone"));

  engine::Log::clear();
  engine::Destroy(catalogue->gameObject());
  // Lets a frame pass so that the catalogue is gone before the second component starts looking for
  // it.
  frame();
  // The first half left the pistol at its row's 1.5; only from 1 again can the check below show
  // that nothing was applied.
  weapons[0]->range = 1;
  specs();
  frame();
  EXPECT_FLOAT_EQ(weapons[0]->range, 1);
  EXPECT_TRUE(engine::Log::contains(
      "WeaponSpecs on /Specs: gun 0: there is no weapon catalogue; the weapon keeps its scene "
      "values"));
}

// Three gun models under the weapon object and the HUD image.
class GunIconSwitchTest : public ::testing::Test {
 protected:
  GunIconSwitchTest() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::Scene& scene = engine_.scenes().replaceWithEmpty("Mission");
    hud = &scene.createRoot("GunIcon").addComponent<engine::Image>();
    icons = &scene.createRoot("HUD").addComponent<GunIconSwitch>();
    icons->GunIcon = hud;
    for (int gun = 0; gun < 3; ++gun) {
      engine::GameObject& model = scene.createRoot("Gun" + std::to_string(gun));
      // Models start inactive, so a test switches on just those it wants to count as being in the
      // hands.
      model.setActive(false);
      guns.push_back(&model);
      icons->Guns.emplace_back(&model);
      auto picture = std::make_shared<engine::Sprite>();
      picture->name = "icon" + std::to_string(gun);
      // Guns and Icon are matched by index, so both lists grow together here.
      icons->Icon.push_back(picture);
    }
  }

  std::string shown() const { return hud->sprite() ? hud->sprite()->name : "none"; }
  void frame() { engine_.frame(1.0 / 60.0); }

  engine::Engine engine_;
  engine::Image* hud = nullptr;
  GunIconSwitch* icons = nullptr;
  std::vector<engine::GameObject*> guns;
};

TEST_F(GunIconSwitchTest, TheHudShowsTheIconOfTheActiveGunAndTheHighestWhenSeveralAre) {
  frame();
  EXPECT_EQ(shown(), "none");
  guns[1]->setActive(true);
  frame();
  EXPECT_EQ(shown(), "icon1");
  guns[0]->setActive(true);
  frame();
  // Gun 0 was switched on last and still loses to gun 1, so the index decides and not the order of
  // activation.
  EXPECT_EQ(shown(), "icon1");
  guns[2]->setActive(true);
  frame();
  EXPECT_EQ(shown(), "icon2");
  for (engine::GameObject* gun : guns) {
    gun->setActive(false);
  }
  frame();
  EXPECT_EQ(shown(), "icon2") << "with no gun in the hands the last icon stays";
  guns[0]->setActive(true);
  frame();
  EXPECT_EQ(shown(), "icon0");
}

TEST_F(GunIconSwitchTest, AGunWithoutAnIconIsReportedOnce) {
  // Leaves three guns with two icons. Gun 2 would win as the highest active one, but without a
  // picture it gives way to gun 1, and the second frame must not repeat the message.
  icons->Icon.pop_back();
  guns[1]->setActive(true);
  guns[2]->setActive(true);
  frame();
  frame();
  EXPECT_EQ(shown(), "icon1");
  EXPECT_EQ(engine::Log::count("GunIconSwitch on /HUD: gun 2 has no entry in Icon (2 icons); its "
                               "picture is not shown"),
            1u);
  icons->SwitchWeapon();
  EXPECT_TRUE(engine::Log::contains("chal gya"));
}

}  // namespace
}  // namespace game
