/*
 * A gunner fires bursts at a recorder that stands in for the target, and the tests check how often
 * rounds land, what they carry, what stops them and how the muzzle flash follows. The first round
 * leaves within fire and the rest follow as frames run, so a test that wants a whole burst has to
 * let time pass. The distance sets the chance of a hit, and colliders on the line of fire can take
 * the round before it reaches the target.
 */
#include "platform/shooter/npc_gunner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "npc_test_support.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "support/damage_recorder.h"

namespace engine::shooter {
namespace {

using Dummy = support::DamageRecorder;

class GunnerTest : public NpcFixture {
 protected:
  GunnerTest() : NpcFixture(20240611u) {
    shooter_ = &soldier("Shooter", {0, 0, 0}, 2);
    shooter_->eyeHeight = 1.5f;
    gunner_ = &shooter_->gameObject().addComponent<NpcGunner>();
    GameObject& flash = shooter_->gameObject().addChild("Flash");
    // The flash starts hidden, so finding it active means that a round has just gone off.
    flash.setActive(false);
    gunner_->muzzleFlash = &flash;
    GameObject& dummy = object("Dummy", {0, 0, 10});
    dummy_ = &dummy.addComponent<Dummy>();
    shooter_->target = &dummy;
    // Both eye heights are 1.5, so a shot along z is level and its direction is exactly {0, 0, 1}.
    shooter_->targetEyeHeight = 1.5f;
    frames(1);
  }

  // Rounds that reach the dummy out of `bursts` bursts from `distance`.
  int hitsFrom(float distance, int bursts) {
    dummy_->gameObject().transform().setPosition({0, 0, distance});
    dummy_->hits.clear();
    for (int i = 0; i < bursts; ++i) {
      gunner_->fire();
      // Each burst gets half a second to finish before the next call to fire.
      seconds(0.5);
    }
    return static_cast<int>(dummy_->hits.size());
  }

  SoldierState* shooter_ = nullptr;
  NpcGunner* gunner_ = nullptr;
  Dummy* dummy_ = nullptr;
};

TEST_F(GunnerTest, HitChanceFallsWithDistance) {
  gunner_->hitChanceNear = 0.8f;
  gunner_->nearRange = 5;
  gunner_->hitChanceFar = 0.1f;
  gunner_->farRange = 40;
  EXPECT_FLOAT_EQ(gunner_->hitChance(0), 0.8f);
  EXPECT_FLOAT_EQ(gunner_->hitChance(5), 0.8f);
  // Halfway between 5 and 40 the chance is halfway between 0.8 and 0.1, which is 0.45. Outside
  // that range it stays at the nearer end's value.
  EXPECT_FLOAT_EQ(gunner_->hitChance(22.5f), 0.45f);
  EXPECT_FLOAT_EQ(gunner_->hitChance(40), 0.1f);
  EXPECT_FLOAT_EQ(gunner_->hitChance(400), 0.1f);
  // A chance set above 1 is capped at 1.
  gunner_->hitChanceNear = 1.5f;
  EXPECT_FLOAT_EQ(gunner_->hitChance(1), 1.0f);
}

TEST_F(GunnerTest, BurstsLandAsOftenAsTheChanceAtTheirDistance) {
  constexpr int kBursts = 200;
  const int rounds = kBursts * gunner_->roundsPerBurst;
  struct Range {
    float distance;
    float chance;
  };
  // No chances are set before this loop, so the expected shares rest on the gunner's defaults: one
  // distance inside the near range, one midway and one past the far range.
  for (const Range r : {Range{3, 0.8f}, Range{22.5f, 0.45f}, Range{60, 0.1f}}) {
    const float share =
        static_cast<float>(hitsFrom(r.distance, kBursts)) / static_cast<float>(rounds);
    // Four standard deviations of 600 rounds at most.
    EXPECT_NEAR(share, r.chance, 0.08f) << "at " << r.distance;
  }
  // Certain and impossible rounds.
  gunner_->hitChanceNear = 1;
  // Ten bursts of three rounds make 30.
  EXPECT_EQ(hitsFrom(2, 10), 30);
  gunner_->hitChanceFar = 0;
  EXPECT_EQ(hitsFrom(80, 10), 0);
}

TEST_F(GunnerTest, ARoundCarriesTheShooterAndTheShot) {
  gunner_->hitChanceNear = 1;
  gunner_->damage = 7;
  gunner_->force = 3;
  hitsFrom(4, 1);
  ASSERT_EQ(dummy_->hits.size(), 3u);
  const DamageInfo& first = dummy_->hits.front();
  EXPECT_FLOAT_EQ(first.amount, 7);
  EXPECT_FLOAT_EQ(first.force, 3);
  EXPECT_EQ(first.kind, DamageKind::Bullet);
  EXPECT_EQ(first.attacker.get(), &shooter_->gameObject());
  EXPECT_LT(Vector3::Distance(first.direction, {0, 0, 1}), 1e-5f);
}

TEST_F(GunnerTest, BurstFlashesEveryRoundAndStopsOnCeaseFire) {
  GameObject& flash = *gunner_->muzzleFlash;
  gunner_->fire();
  EXPECT_TRUE(flash.activeSelf());
  EXPECT_TRUE(gunner_->firing());
  // Counting starts at 1 because fire has already shown the first flash. After that, only a change
  // from hidden to shown counts, so a flash lasting several frames is counted once.
  int flashes = 1;
  bool shown = true;
  for (int frame = 0; frame < 60; ++frame) {
    frames(1);
    flashes += flash.activeSelf() && !shown ? 1 : 0;
    shown = flash.activeSelf();
  }
  EXPECT_EQ(flashes, 3);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(gunner_->firing());

  gunner_->fire();
  // The cease-fire comes after 0.15 s, well before the half second that the other tests allow for
  // a burst.
  seconds(0.15);
  gunner_->ceaseFire();
  EXPECT_FALSE(flash.activeSelf());
  EXPECT_FALSE(gunner_->firing());

  // No target: the gunner keeps quiet.
  shooter_->target.reset();
  dummy_->hits.clear();
  gunner_->fire();
  seconds(0.5);
  EXPECT_FALSE(flash.activeSelf());
  EXPECT_TRUE(dummy_->hits.empty());
}

// A burst at a target that dies, or is destroyed, ends in the next frame with the flash hidden:
// soldiers do not go on shooting at a body.
TEST_F(GunnerTest, ABurstEndsOnceItsTargetIsDownOrGone) {
  gunner_->hitChanceNear = 1;
  dummy_->gameObject().transform().setPosition({0, 0, 4});
  // The dead case has to come first: the destroyed case removes the recorder that both of them
  // use.
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "dead");
    dummy_->hitPoints = 100;
    dummy_->hits.clear();
    gunner_->fire();
    ASSERT_TRUE(gunner_->firing());
    // The first round lands inside fire, so the single hit is there before the target goes down.
    ASSERT_EQ(dummy_->hits.size(), 1u);
    if (destroy) {
      Destroy(dummy_->gameObject());
    } else {
      dummy_->hitPoints = 0;
    }
    frames(2);
    EXPECT_FALSE(gunner_->firing());
    EXPECT_FALSE(gunner_->muzzleFlash->activeSelf());
    if (!destroy) {
      EXPECT_EQ(dummy_->hits.size(), 1u);
      gunner_->fire();
      EXPECT_FALSE(gunner_->firing()) << "no burst starts at a dead target";
      EXPECT_EQ(dummy_->hits.size(), 1u);
    }
  }
}

TEST_F(GunnerTest, WhatStandsInTheWayTakesTheRound) {
  gunner_->hitChanceNear = 1;
  gunner_->hitChanceFar = 1;
  auto& body = dummy_->gameObject().addComponent<physics::CapsuleCollider>();
  body.setCenter({0, 1, 0});
  // The shooter's own collider is never in the way.
  shooter_->gameObject().addComponent<physics::CapsuleCollider>().setCenter({0, 1, 0});
  EXPECT_EQ(hitsFrom(10, 1), 3);

  // Another damageable body between them takes the rounds.
  GameObject& bystander = object("Bystander", {0, 0, 5});
  Dummy& inTheWay = bystander.addComponent<Dummy>();
  // The box reaches from -2 to 2 in height, so it covers the line of fire at 1.5.
  bystander.addComponent<physics::BoxCollider>().setSize({1, 4, 1});
  EXPECT_EQ(hitsFrom(10, 1), 0);
  EXPECT_EQ(inTheWay.hits.size(), 3u);

  // A wall stops them.
  Destroy(bystander);
  object("Wall", {0, 1, 5}).addComponent<physics::BoxCollider>().setSize({4, 4, 0.5f});
  // The frame lets the destruction of the bystander take effect, so that the wall alone is left to
  // stop the rounds.
  frames(1);
  EXPECT_EQ(hitsFrom(10, 1), 0);
}

}  // namespace
}  // namespace engine::shooter
