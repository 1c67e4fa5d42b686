/*
 * Fires a single gun at a soldier made of body, head and limb boxes, and checks ammunition,
 * timing, damage and spread. The boxes share one recorder on the soldier, so a hit on any part is
 * listed there with its part and amount. Frames last 0.02 s; the default settings let each press
 * fire at once, and the tests lengthen just the delay they measure. The last tests put a weapon
 * under a rack, which then supplies the aim origin or the aiming state.
 */
#include "platform/shooter/weapon_unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/transform.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/weapon_rack.h"
#include "support/damage_recorder.h"

namespace engine::shooter {
namespace {

using physics::BoxCollider;

using Target = support::DamageRecorder;

// Counts the times its object is switched on.
class ShownCounter : public Component {
 public:
  // A counter is needed because activeSelf cannot tell an icon that was switched off and on again
  // from one that simply stayed on.
  void OnEnable() override { ++shown; }
  int shown = 0;
};

// A gun at (0, 1, 0) aiming down +z with no spread, and a soldier 10 m ahead: a body box with
// a head box tagged "Head" above it and a limb box tagged "Limb" beside it.
class WeaponUnitTest : public physics::PhysicsFixture {
 protected:
  WeaponUnitTest() {
    ShooterHooks::current() = ShooterHooks{};
    ShooterHooks::current().magazineRoundFired = [this] { ++magazineRounds; };
    gun = &object("Gun", {0, 1, 0}).addComponent<WeaponUnit>();
    gun->hipSpread = 0;
    gun->spreadPerShot = 0;
    gun->readyTime = 0;
    // Shorter than a frame, so the interval never holds back the next press.
    gun->shotInterval = 0.01f;
    gun->damage = 20;
    gun->clipSize = 30;
    gun->roundsInClip = 30;
    gun->ammo = 60;

    // The front face is at z 9.5, and the top at y 1.5 stays below the head box, which starts at y
    // 1.75.
    BoxCollider& body = box("Soldier", {0, 1, 10}, {1, 1, 1});
    soldier = &body.gameObject().addComponent<Target>();
    // Head and arm carry a tag and a collider but no recorder; damage to them is looked for on the
    // parent.
    GameObject& head = body.gameObject().addChild("Head");
    head.setTag(WeaponUnit::kHeadTag);
    head.transform().setPosition({0, 2, 10});
    head.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    GameObject& arm = body.gameObject().addChild("Arm");
    arm.setTag(WeaponUnit::kLimbTag);
    arm.transform().setPosition({3, 1, 10});
    arm.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
  }
  ~WeaponUnitTest() override { ShooterHooks::current() = ShooterHooks{}; }

  // One press and release of the trigger.
  void shoot(WeaponUnit& unit) {
    unit.setTriggerHeld(true);
    frames(1);
    unit.setTriggerHeld(false);
    // The frame after the release lets the gun see the trigger up, so the next call counts as a
    // new press, which a semi-automatic needs.
    frames(1);
  }

  // Turns the gun about its own place at (0, 1, 0), so the shot runs from there through the point.
  void aimAt(Vector3 point) { gun->transform().LookAt(point); }

  WeaponUnit* gun = nullptr;
  Target* soldier = nullptr;
  int magazineRounds = 0;
};

TEST_F(WeaponUnitTest, MagazineShotsAreCountedAndShotsFromThePoolAreNot) {
  gun->automatic = false;
  for (int i = 0; i < 3; ++i) {
    shoot(*gun);
  }
  EXPECT_EQ(magazineRounds, 3);
  EXPECT_EQ(gun->roundsInClip, 27);
  EXPECT_EQ(gun->ammo, 60);
  EXPECT_EQ(soldier->hits.size(), 3u);

  gun->usesMagazine = false;
  for (int i = 0; i < 3; ++i) {
    shoot(*gun);
  }
  // The hook reports rounds that leave a clip; the three shots from the pool lower ammo from 60 to
  // 57 and are not reported.
  EXPECT_EQ(magazineRounds, 3) << "a weapon without reloads draws on its pool uncounted";
  EXPECT_EQ(gun->ammo, 57);
  EXPECT_EQ(gun->roundsInClip, 27);
  EXPECT_EQ(soldier->hits.size(), 6u);
}

TEST_F(WeaponUnitTest, AnEmptyWeaponFiresNothingAndCountsNothing) {
  gun->automatic = false;
  gun->autoReload = false;
  gun->roundsInClip = 1;
  gun->ammo = 0;
  // The first press spends the last round; the second finds clip and reserve both empty.
  shoot(*gun);
  shoot(*gun);
  EXPECT_EQ(magazineRounds, 1);
  EXPECT_EQ(gun->roundsInClip, 0);
  EXPECT_EQ(soldier->hits.size(), 1u);

  gun->usesMagazine = false;
  shoot(*gun);
  EXPECT_EQ(gun->ammo, 0);
  EXPECT_EQ(soldier->hits.size(), 1u);
}

TEST_F(WeaponUnitTest, ReloadTakesItsTimeAndRefillsFromTheReserve) {
  struct Case {
    std::int32_t rounds, reserve, roundsAfter, reserveAfter;
  };
  // A reload moves the smaller of the free space and the reserve: 3 of 10 with 20 spare takes 7
  // and leaves 13, while 3 with 4 spare takes all 4 and ends at 7.
  for (const Case c : {Case{3, 20, 10, 13}, Case{3, 4, 7, 0}, Case{0, 10, 10, 0}}) {
    SCOPED_TRACE(testing::Message() << c.rounds << " in the clip, " << c.reserve << " in reserve");
    gun->clipSize = 10;
    gun->roundsInClip = c.rounds;
    gun->ammo = c.reserve;
    gun->reloadTime = 0.5f;
    ASSERT_TRUE(gun->reload());
    EXPECT_FALSE(gun->reload()) << "one reload at a time";
    // 20 frames are 0.4 s of the 0.5 s reload; six more make 0.52 s.
    frames(20);
    EXPECT_TRUE(gun->reloading());
    EXPECT_EQ(gun->roundsInClip, c.rounds) << "nothing moves before the reload ends";
    frames(6);
    EXPECT_FALSE(gun->reloading());
    EXPECT_EQ(gun->roundsInClip, c.roundsAfter);
    EXPECT_EQ(gun->ammo, c.reserveAfter);
  }
  // The last case left the clip at 10 of 10, which is what refuses this reload.
  EXPECT_FALSE(gun->reload()) << "the clip is full";
  gun->roundsInClip = 2;
  gun->ammo = 0;
  EXPECT_FALSE(gun->reload()) << "the reserve is empty";
  gun->usesMagazine = false;
  gun->ammo = 50;
  EXPECT_FALSE(gun->reload()) << "a weapon without a magazine never reloads";
}

TEST_F(WeaponUnitTest, TheTriggerDoesNothingDuringAReloadAndAnEmptyClipReloadsByItself) {
  gun->clipSize = 2;
  gun->roundsInClip = 2;
  gun->ammo = 10;
  gun->reloadTime = 0.5f;
  gun->setTriggerHeld(true);
  frames(3);
  EXPECT_EQ(gun->roundsInClip, 0);
  EXPECT_TRUE(gun->reloading()) << "the last round starts the reload";
  // The reload began within the first three frames and needs 25, so the hits stay at the two
  // rounds of the first clip.
  frames(10);
  EXPECT_EQ(soldier->hits.size(), 2u);
  frames(20);
  EXPECT_EQ(soldier->hits.size(), 4u) << "the held trigger fires the new clip";
  // One reload took 2 from the 10 in reserve; the second has started but moves nothing until it
  // ends.
  EXPECT_EQ(gun->ammo, 8);
  EXPECT_TRUE(gun->reloading()) << "and reloads again";
}

TEST_F(WeaponUnitTest, AHeldTriggerKeepsTheShotIntervalAndASemiAutomaticFiresOncePerPress) {
  gun->shotInterval = 0.1f;
  gun->roundsInClip = 100;
  gun->clipSize = 100;
  gun->setTriggerHeld(true);
  // 50 frames are 1 s, and with 0.1 s between shots that makes ten rounds, from 100 down to 90.
  frames(50);
  gun->setTriggerHeld(false);
  EXPECT_EQ(gun->roundsInClip, 90) << "ten shots in one second";
  EXPECT_FLOAT_EQ(gun->releaseTimer(), Time::time());

  gun->automatic = false;
  // A pause longer than the shot interval, so that just the one-shot-per-press rule limits what
  // follows.
  frames(10);
  gun->setTriggerHeld(true);
  frames(50);
  EXPECT_EQ(gun->roundsInClip, 89);
}

TEST_F(WeaponUnitTest, AFreshlyDrawnWeaponWaitsForItsReadyTime) {
  gun->readyTime = 0.3f;
  // Switching the object off and on stands in for drawing the gun and starts the ready time
  // afresh.
  gun->gameObject().setActive(false);
  gun->gameObject().setActive(true);
  EXPECT_FALSE(gun->ready());
  gun->setTriggerHeld(true);
  // 14 frames are 0.28 s, short of 0.3 s; 16 are 0.32 s, so the trigger held all along has fired.
  frames(14);
  EXPECT_EQ(gun->roundsInClip, 30);
  frames(2);
  EXPECT_TRUE(gun->ready());
  EXPECT_LT(gun->roundsInClip, 30);
  EXPECT_FLOAT_EQ(gun->fireStartTime(), Time::time());
}

TEST_F(WeaponUnitTest, BodyPartsScaleTheDamage) {
  gun->headMultiplier = 3;
  gun->limbMultiplier = 0.5f;
  gun->automatic = false;
  struct Case {
    Vector3 aim;
    BodyPart part;
    float amount;
  };
  // The damage of 20 is multiplied by 3 for the head and by 0.5 for a limb, and left as it is for
  // the torso.
  for (const Case c : {Case{{0, 1, 10}, BodyPart::Torso, 20}, Case{{0, 2, 10}, BodyPart::Head, 60},
                       Case{{3, 1, 10}, BodyPart::Limb, 10}}) {
    soldier->hits.clear();
    aimAt(c.aim);
    shoot(*gun);
    ASSERT_EQ(soldier->hits.size(), 1u);
    const DamageInfo& hit = soldier->hits[0];
    EXPECT_EQ(hit.part, c.part);
    EXPECT_FLOAT_EQ(hit.amount, c.amount);
    EXPECT_EQ(hit.kind, DamageKind::Bullet);
    EXPECT_EQ(hit.attacker.get(), &gun->gameObject());
    // The point lies on the front face of the box hit: 10 - 0.5 = 9.5 for the body, 10 - 0.25 =
    // 9.75 for the smaller head and arm.
    EXPECT_NEAR(hit.point.z, c.aim.z - (c.part == BodyPart::Torso ? 0.5f : 0.25f), 1e-3f);
  }
}

TEST_F(WeaponUnitTest, EveryHeadShotOnALiveTargetSwitchesOnAnIcon) {
  std::vector<ShownCounter*> icons;
  for (const char* name : {"Icon1", "Icon2"}) {
    GameObject& icon = object(name, {});
    icons.push_back(&icon.addComponent<ShownCounter>());
    icon.setActive(false);
    // The counter may already have run when it was added to a live object, so it is zeroed after
    // the icon goes off.
    icons.back()->shown = 0;
    gun->headShotIcons.emplace_back(&icon);
  }
  gun->automatic = false;
  shoot(*gun);
  EXPECT_EQ(icons[0]->shown, 0) << "a body shot shows no icon";

  aimAt({0, 2, 10});
  shoot(*gun);
  EXPECT_TRUE(icons[0]->gameObject().activeSelf());
  EXPECT_FALSE(icons[1]->gameObject().activeSelf());
  shoot(*gun);
  EXPECT_TRUE(icons[1]->gameObject().activeSelf());
  shoot(*gun);
  EXPECT_EQ(icons[0]->shown + icons[1]->shown, 3) << "with every icon on, one is shown again";

  // At zero hit points the soldier counts as dead, yet the shot still lands, so the hits reach
  // five: one body and four head shots.
  soldier->hitPoints = 0;
  shoot(*gun);
  EXPECT_EQ(icons[0]->shown + icons[1]->shown, 3) << "a head shot on the dead shows nothing";
  EXPECT_EQ(soldier->hits.size(), 5u);
}

TEST_F(WeaponUnitTest, TheForcePushesARigidBodyAlongTheShot) {
  BoxCollider& crate = box("Crate", {0, 1, 5}, {1, 1, 1});
  auto& body = crate.gameObject().addComponent<physics::Rigidbody>();
  body.setUseGravity(false);
  body.setMass(2);
  gun->force = 80;
  gun->automatic = false;
  shoot(*gun);
  EXPECT_TRUE(soldier->hits.empty()) << "the crate stops the shot";
  EXPECT_GT(body.velocity().z, 0.5f);
  EXPECT_NEAR(body.velocity().x, 0, 0.05f);

  // The push from the first shot is cleared, so any movement after this comes from the second.
  body.setVelocity({});
  body.setIsKinematic(true);
  const Vector3 before = crate.transform().position();
  shoot(*gun);
  frames(2);
  physics::expectNear(crate.transform().position(), before, 1e-4f);
}

TEST_F(WeaponUnitTest, ShotsStopAtTheirRangeAndPassTriggers) {
  // The zone spans z 2.5 to 5.5, across the line of fire, and has its own recorder so that a wrong
  // hit would be noticed.
  BoxCollider& zone = box("Zone", {0, 1, 4}, {3, 3, 3});
  zone.setIsTrigger(true);
  zone.gameObject().addComponent<Target>();
  gun->automatic = false;
  // The soldier's front face is at z 9.5, so a range of 9 falls short and 10 reaches it.
  gun->range = 9;
  shoot(*gun);
  EXPECT_TRUE(soldier->hits.empty());
  gun->range = 10;
  shoot(*gun);
  EXPECT_EQ(soldier->hits.size(), 1u);
  EXPECT_TRUE(zone.gameObject().getComponent<Target>()->hits.empty());
}

// In third person the aim starts at a camera behind the player: what lies between the camera and
// the muzzle, and the player's own body, are shot past.
TEST_F(WeaponUnitTest, ARackAimsFromItsOriginAndShootsPastThePlayersOwnBody) {
  GameObject& camera = object("Camera", {0, 1, -5});
  box("Fence", {0, 1, -2}, {2, 2, 0.2f});
  BoxCollider& player = box("Player", {0, 1, 0}, {1, 2, 1});
  GameObject& weapons = player.gameObject().addChild("Weapons");
  auto& rack = weapons.addComponent<WeaponRack>();
  rack.aimOrigin = &camera;
  GameObject& rifleObject = weapons.addChild("Rifle");
  // The muzzle sits off the camera's line and just ahead of the player's box, which ends at z 0.5.
  rifleObject.transform().setPosition({0.3f, 1.2f, 0.6f});
  auto& rifle = rifleObject.addComponent<WeaponUnit>();
  rifle.hipSpread = 0;
  rifle.readyTime = 0;
  rifle.automatic = false;
  rifle.carried = true;
  rack.weapons = {&rifle};
  // The rack has no current weapon until its first frame, so firing has to wait for it.
  frames(1);
  ASSERT_EQ(rack.currentWeapon(), &rifle);
  rack.setFireHeld(true);
  frames(1);
  rack.setFireHeld(false);
  ASSERT_EQ(soldier->hits.size(), 1u);
  // Under a rack the shot is credited to the player, where a gun on its own is credited itself.
  EXPECT_EQ(soldier->hits[0].attacker.get(), &player.gameObject());
  EXPECT_NEAR(soldier->hits[0].point.z, 9.5f, 1e-3f);
}

TEST_F(WeaponUnitTest, MeleeLandsAfterTheSwingDelayAtCloseRange) {
  // The near face is now 1 m from the gun, within reach of a swing.
  soldier->transform().setPosition({0, 1, 1.5f});
  gun->meleeSwingDelay = 0.1f;
  gun->meleeDamage = 45;
  ASSERT_TRUE(gun->melee());
  EXPECT_FALSE(gun->melee()) << "one swing at a time";
  // The swing delay is five frames: four are too early, and six have landed it.
  frames(4);
  EXPECT_TRUE(soldier->hits.empty());
  frames(2);
  ASSERT_EQ(soldier->hits.size(), 1u);
  EXPECT_EQ(soldier->hits[0].kind, DamageKind::Melee);
  EXPECT_FLOAT_EQ(soldier->hits[0].amount, 45);

  soldier->transform().setPosition({0, 1, 4});
  // The first swing must be over, or the next call would be refused as a second one.
  frames(40);
  ASSERT_TRUE(gun->melee());
  frames(10);
  EXPECT_EQ(soldier->hits.size(), 1u) << "out of reach";
}

TEST_F(WeaponUnitTest, SpreadWidensWithFireAndNarrowsWhenAimedOrRested) {
  GameObject& holder = object("Holder", {0, 1, 0});
  auto& rack = holder.addComponent<WeaponRack>();
  // The gun is never put in the rack's list; being its child is enough for it to follow the rack's
  // aiming.
  gun->transform().setParent(&holder.transform());
  gun->hipSpread = 2;
  gun->aimSpread = 0.5f;
  gun->spreadPerShot = 1;
  gun->maxSpread = 4;
  // No recovery for now, so the frames between shots do not eat into the spread being added up.
  gun->spreadRecovery = 0;
  EXPECT_FLOAT_EQ(gun->currentSpread(), 2);
  rack.setAiming(true);
  EXPECT_FLOAT_EQ(gun->currentSpread(), 0.5f);
  rack.setAiming(false);
  gun->automatic = false;
  shoot(*gun);
  EXPECT_FLOAT_EQ(gun->currentSpread(), 3);
  for (int i = 0; i < 4; ++i) {
    shoot(*gun);
  }
  // One shot gave 2 + 1 = 3; four more would make 7 without the limit of 4.
  EXPECT_FLOAT_EQ(gun->currentSpread(), 4) << "capped at the most";
  gun->spreadRecovery = 10;
  // 0.6 s at 10 per second could take off 6, but the spread stops at the hip value of 2.
  frames(30);
  EXPECT_FLOAT_EQ(gun->currentSpread(), 2);
}

}  // namespace
}  // namespace engine::shooter
