/*
 * Runs a weapon rack through drawing, switching, firing and grenade throws, and checks which gun
 * is shown, who holds the trigger and what each throw costs. The fixture builds seven guns and a
 * grenade unit under a player box, and lends the rack a grenade count through global hooks. A rack
 * picks its gun in the first frame, so most tests run one before they act. Frames last 0.02 s, and
 * the frame counts are chosen to fall just before and just after a delay ends.
 */
#include "platform/shooter/weapon_rack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"
#include "platform/physics/physics_fixture.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/weapon_unit.h"
#include "support/damage_recorder.h"

namespace engine::shooter {
namespace {

using physics::BoxCollider;

using Target = support::DamageRecorder;

// A player at the origin facing +z with a rack of seven guns (the pistol, the MP5 and the AR-15
// carried) and a grenade; the game's grenade count lives in `grenades`.
class WeaponRackTest : public physics::PhysicsFixture {
 protected:
  WeaponRackTest() {
    // The hooks are global and the new ones capture this fixture, so they are cleared here and
    // again in the destructor; otherwise they would outlive the object they point to.
    ShooterHooks::current() = ShooterHooks{};
    ShooterHooks::current().grenadeCount = [this] { return grenades; };
    ShooterHooks::current().setGrenadeCount = [this](int count) { grenades = count; };
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    player = &box("Player", {0, 1, 0}, {0.6f, 1.8f, 0.6f}).gameObject();
    player->setTag("Player");
    GameObject& weapons = player->addChild("Weapons");
    weapons.transform().setPosition({0, 1.5f, 0});
    rack = &weapons.addComponent<WeaponRack>();
    counter = &object("GrenadeCount", {}).addComponent<Text>();
    rack->grenadeCountText = counter;
    for (int gun = 0; gun < WeaponRack::kGunCount; ++gun) {
      GameObject& gunObject = weapons.addChild("Gun" + std::to_string(gun));
      auto& unit = gunObject.addComponent<WeaponUnit>();
      // Guns 0, 1 and 4 are carried, which leaves gaps at 2 and 3 and at 5 and 6 for the switching
      // tests to skip.
      unit.carried = gun == 0 || gun == 1 || gun == 4;
      // 0.2 s is ten frames between the draw and the first shot.
      unit.readyTime = 0.2f;
      unit.hipSpread = 0;
      unit.spreadPerShot = 0;
      guns.push_back(&unit);
      // The rack numbers guns by their place in this list, so guns[i] and weapon number i are the
      // same gun.
      rack->weapons.emplace_back(&unit);
    }
    GameObject& grenadeObject = weapons.addChild("Grenade");
    grenade = &grenadeObject.addComponent<WeaponUnit>();
    grenade->usesMagazine = false;
    // The wind-up takes 15 frames and the recovery 10 more, so a full throw ends after 25 frames,
    // or 0.5 s.
    grenade->throwDelay = 0.3f;
    grenade->throwRecover = 0.2f;
    // With no speed the grenade stays near the player, which keeps the blast distances
    // predictable.
    grenade->throwSpeed = 0;
    grenade->fuseTime = 1;
    grenade->blastRadius = 4;
    grenade->damage = 100;
    rack->grenade = grenade;
  }
  ~WeaponRackTest() override { ShooterHooks::current() = ShooterHooks{}; }

  std::vector<bool> shownGuns() const {
    std::vector<bool> shown;
    for (const WeaponUnit* unit : guns) {
      shown.push_back(unit->gameObject().activeSelf());
    }
    return shown;
  }

  // Thrown grenades are roots of the scene. Destroyed ones are left out, as they may still be
  // listed.
  std::size_t grenadesInScene() const {
    std::size_t count = 0;
    for (const auto& root : scene_.roots()) {
      count += root->getComponent<ExplosiveProp>() != nullptr && !root->isDestroyed() ? 1 : 0;
    }
    return count;
  }

  int grenades = 2;
  GameObject* player = nullptr;
  WeaponRack* rack = nullptr;
  Text* counter = nullptr;
  std::vector<WeaponUnit*> guns;
  WeaponUnit* grenade = nullptr;
};

TEST_F(WeaponRackTest, TheHighestCarriedGunIsDrawnFirstAndOnlyTheCurrentGunIsShown) {
  // Gun 3 is not carried, so the rack falls back to the highest carried number, 4.
  rack->startWeapon = 3;
  EXPECT_EQ(rack->currentWeapon(), nullptr);
  frames(1);
  EXPECT_EQ(rack->currentWeaponNumber(), 4);
  EXPECT_EQ(rack->currentWeapon(), guns[4]);
  EXPECT_THAT(shownGuns(), testing::ElementsAre(false, false, false, false, true, false, false));
  EXPECT_FALSE(grenade->gameObject().activeSelf());
  EXPECT_EQ(counter->text(), "2");
}

TEST_F(WeaponRackTest, AStartWeaponThatIsCarriedIsDrawnFirst) {
  rack->startWeapon = 1;
  frames(1);
  EXPECT_EQ(rack->currentWeaponNumber(), 1);
}

TEST_F(WeaponRackTest, SwitchingDrawsOnlyCarriedGunsAndTheNewGunWaitsForItsReadyTime) {
  frames(1);
  rack->selectWeapon(2);
  rack->selectWeapon(9);
  rack->selectWeapon(-1);
  EXPECT_EQ(rack->currentWeaponNumber(), 4) << "guns not carried, or not there, are refused";

  // Time moves on, so that lastSwitchTime can be told apart from the time of the first draw.
  frames(5);
  rack->selectWeapon(0);
  EXPECT_EQ(rack->currentWeaponNumber(), 0);
  EXPECT_FLOAT_EQ(rack->lastSwitchTime(), Time::time());
  EXPECT_THAT(shownGuns(), testing::ElementsAre(true, false, false, false, false, false, false));

  rack->setFireHeld(true);
  // Nine frames are 0.18 s, short of the 0.2 s ready time; two more make 0.22 s and the held
  // trigger fires.
  frames(9);
  EXPECT_EQ(guns[0]->roundsInClip, 30) << "not ready 0.18 s after the switch";
  frames(2);
  EXPECT_LT(guns[0]->roundsInClip, 30);
  rack->setFireHeld(false);

  // From 0 the next carried gun is 1, then 4 past the gaps, then 0 again by wrapping round;
  // previous wraps the other way, from 0 to 4.
  rack->nextWeapon();
  EXPECT_EQ(rack->currentWeaponNumber(), 1);
  rack->nextWeapon();
  EXPECT_EQ(rack->currentWeaponNumber(), 4);
  rack->nextWeapon();
  EXPECT_EQ(rack->currentWeaponNumber(), 0);
  rack->previousWeapon();
  EXPECT_EQ(rack->currentWeaponNumber(), 4);
}

TEST_F(WeaponRackTest, ASwitchCancelsTheOldGunsReloadAndReleasesItsTrigger) {
  frames(1);
  guns[4]->roundsInClip = 5;
  rack->reload();
  ASSERT_TRUE(guns[4]->reloading());
  rack->setFireHeld(true);
  rack->selectWeapon(1);
  EXPECT_FALSE(guns[4]->reloading());
  EXPECT_FALSE(guns[4]->triggerHeld());
  EXPECT_TRUE(guns[1]->triggerHeld()) << "the held trigger goes to the new gun";
  // 2.4 s pass so that a reload still running in the hidden gun would show up in its clip or its
  // reserve.
  frames(120);
  EXPECT_EQ(guns[4]->roundsInClip, 5);
  EXPECT_EQ(guns[4]->ammo, 90);
}

TEST_F(WeaponRackTest, ACurrentGunThatStopsBeingCarriedGivesWayToTheBestCarriedOne) {
  frames(1);
  guns[4]->carried = false;
  // No switch is asked for: the rack notices in its own update that the current gun is no longer
  // carried.
  frames(1);
  EXPECT_EQ(rack->currentWeaponNumber(), 1);
  guns[0]->carried = false;
  guns[1]->carried = false;
  frames(1);
  // With nothing carried the number is -1 and the pointer null, so callers must check before using
  // the gun.
  EXPECT_EQ(rack->currentWeaponNumber(), -1);
  EXPECT_EQ(rack->currentWeapon(), nullptr);
  EXPECT_THAT(shownGuns(), testing::Each(false));
}

TEST_F(WeaponRackTest, ShotsKickTheCameraAndASwitchClearsTheKick) {
  // 0.4 s gets past the ready time, so the single frame of trigger below fires at once.
  frames(20);
  guns[4]->kickAngles = {-2, 1, 0};
  guns[4]->recoil = 0.5f;
  guns[4]->automatic = false;
  rack->setFireHeld(true);
  frames(1);
  rack->setFireHeld(false);
  EXPECT_LT(rack->angleKick.x, -1.0f);
  // Accepts a sideways kick of 0 to 1 in either direction, 1 being the gun's own setting.
  EXPECT_NEAR(std::abs(rack->angleKick.y), 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(rack->takeRecoil(), 0.5f);
  // Taking the recoil also clears it, so one shot is not applied to the view twice.
  EXPECT_FLOAT_EQ(rack->takeRecoil(), 0);
  rack->selectWeapon(0);
  EXPECT_EQ(rack->angleKick, Vector3::zero());

  rack->setFireHeld(true);
  frames(20);
  rack->setFireHeld(false);
  frames(30);
  EXPECT_EQ(rack->angleKick, Vector3::zero()) << "the kick eases back to rest";
}

TEST_F(WeaponRackTest, ACompletedThrowTakesOneGrenadeAndThrowsIt) {
  frames(1);
  rack->setFireHeld(true);
  rack->throwGrenade();
  EXPECT_TRUE(rack->offHandThrowing());
  EXPECT_FALSE(guns[4]->triggerHeld()) << "the gun is lowered";
  rack->selectWeapon(0);
  EXPECT_EQ(rack->currentWeaponNumber(), 4) << "no switching during a throw";
  // 14 frames are 0.28 s of the 0.3 s wind-up, so nothing is spent yet; after 16 the grenade has
  // left the hand.
  frames(14);
  EXPECT_EQ(grenades, 2);
  EXPECT_EQ(grenadesInScene(), 0u);
  frames(2);
  EXPECT_EQ(grenades, 1);
  // The grenade unit's ammo follows the game's count, here down to 1, and so does the counter
  // text.
  EXPECT_EQ(grenade->ammo, 1);
  EXPECT_EQ(counter->text(), "1");
  EXPECT_EQ(grenadesInScene(), 1u);
  EXPECT_TRUE(rack->offHandThrowing());
  // 26 frames in all, just past the 25 of wind-up and recovery.
  frames(10);
  EXPECT_FALSE(rack->offHandThrowing());
  EXPECT_TRUE(guns[4]->triggerHeld()) << "the held trigger comes back with the gun";
}

TEST_F(WeaponRackTest, AThrowCutShortCostsNothing) {
  frames(1);
  rack->throwGrenade();
  // Ten of the 15 wind-up frames. The count is written at the release, so stopping here has
  // nothing to give back.
  frames(10);
  rack->cancelGrenadeThrow();
  EXPECT_FALSE(rack->offHandThrowing());
  frames(30);
  EXPECT_EQ(grenades, 2);
  EXPECT_EQ(counter->text(), "2");
  EXPECT_EQ(grenadesInScene(), 0u);

  rack->throwGrenade();
  frames(10);
  // Switching the rack off must drop the throw as a cancel does, or it would resume once the rack
  // is on again.
  rack->gameObject().setActive(false);
  EXPECT_FALSE(rack->offHandThrowing());
  rack->gameObject().setActive(true);
  frames(30);
  EXPECT_EQ(grenades, 2) << "switched off halfway through the wind-up";
  EXPECT_EQ(grenadesInScene(), 0u);
}

TEST_F(WeaponRackTest, WithoutGrenadesNothingIsThrown) {
  grenades = 0;
  frames(1);
  rack->throwGrenade();
  EXPECT_FALSE(rack->offHandThrowing());
  frames(30);
  EXPECT_EQ(grenadesInScene(), 0u);
  EXPECT_EQ(grenades, 0);
}

TEST_F(WeaponRackTest, WithoutTheGamesCountTheGrenadeUnitsAmmoIsSpent) {
  // Without hooks the rack counts by the grenade unit's own ammo.
  ShooterHooks::current() = ShooterHooks{};
  grenade->ammo = 1;
  frames(1);
  EXPECT_EQ(counter->text(), "1");
  rack->throwGrenade();
  // 0.6 s outlasts the whole throw, so the refusal below comes from the empty count and not from a
  // throw still under way.
  frames(30);
  EXPECT_EQ(grenade->ammo, 0);
  EXPECT_EQ(counter->text(), "0");
  rack->throwGrenade();
  EXPECT_FALSE(rack->offHandThrowing());
}

TEST_F(WeaponRackTest, AThrownGrenadeBlastsItsRadiusAfterTheFuse) {
  // The near box starts at z 2.5, inside the blast radius of 4; the far one starts at 8.5, well
  // outside.
  Target& near = box("Near", {0, 0.5f, 3}, {1, 1, 1}).gameObject().addComponent<Target>();
  Target& far = box("Far", {0, 0.5f, 9}, {1, 1, 1}).gameObject().addComponent<Target>();
  frames(1);
  rack->throwGrenade();
  frames(16);
  ASSERT_EQ(grenadesInScene(), 1u);
  // The grenade leaves at 0.3 s and burns for 1 s, so it blows at about 1.3 s: 56 frames are 1.12
  // s, 76 are 1.52 s.
  frames(40);
  EXPECT_TRUE(near.hits.empty()) << "the fuse is still burning";
  frames(20);
  ASSERT_EQ(near.hits.size(), 1u);
  EXPECT_EQ(near.hits[0].kind, DamageKind::Explosion);
  // The blast is credited to the player, not to the grenade object that carried it.
  EXPECT_EQ(near.hits[0].attacker.get(), player);
  EXPECT_GT(near.hits[0].amount, 25);
  EXPECT_LE(near.hits[0].amount, 100);
  EXPECT_TRUE(far.hits.empty());
  frames(200);
  EXPECT_EQ(grenadesInScene(), 0u) << "the spent grenade is removed";
}

}  // namespace
}  // namespace engine::shooter
