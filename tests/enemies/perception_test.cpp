/*
 * Checks what makes a soldier notice the player: range, facing, a recent hit, gunfire, and the
 * calm second after it appears. The sight and hearing tests are run once per case of a table, with
 * guards that cannot walk, so that distance and facing stay as placed. Results are read after
 * settle(), once the soldier has had time to look.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/ai.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/shooter/weapon_unit.h"
#include "soldier_field_fixture.h"

namespace game {
namespace {

using engine::Vector3;

struct SightCase {
  // Also becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  float distance;
  float yaw;  // 180 faces the player, 0 turns the guard's back on him
  bool hitRecently;
  bool seen;
};

class SightTest : public SoldierFieldFixture, public ::testing::WithParamInterface<SightCase> {
 protected:
  // A guard straight ahead of the player (+z) that cannot walk, so only its eyes change.
  AI& guardAt(float distance, float yaw) {
    return soldier({0, 0, distance}, yaw, [](AI& s) {
      s.standWatch = true;
      s.walkSpeed = 0;
      s.runSpeed = 0;
    });
  }
};

TEST_P(SightTest, TheGuardSeesThePlayerOnlyInRangeAndInFront) {
  const SightCase& c = GetParam();
  AI& s = guardAt(c.distance, c.yaw);
  // Lets the guard set itself up before the hit is entered.
  frames(12);
  if (c.hitRecently) {
    // Marks a hit at this moment; settle() takes 1.6 s, so the look still falls within the six
    // seconds.
    s.attackedTime = now();
  }
  settle();
  EXPECT_EQ(s.targetVisible, c.seen) << c.name;
  EXPECT_EQ(s.target.get() == &player() && s.targetVisible, c.seen) << c.name;
  if (c.yaw == 0 && !c.hitRecently) {
    EXPECT_TRUE(s.playerIsBehind);
  }
}

// Eye to the player's aim point: the guard's eyes are 1.6 m up, the player's aim point 1.37 m, so
// the distances along the ground sit just inside and outside the 30 m range.
INSTANTIATE_TEST_SUITE_P(
    RangeAndBlindZone, SightTest,
    ::testing::Values(SightCase{"InRange", 29.5f, 180, false, true},
                      SightCase{"BeyondRange", 30.5f, 180, false, false},
                      SightCase{"Behind", 10, 0, false, false},
                      SightCase{"BehindButHitInTheLastSixSeconds", 10, 0, true, true}),
    [](const ::testing::TestParamInfo<SightCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game

namespace game {
namespace {

class PerceptionTest : public SoldierFieldFixture {
 protected:
  AI& guardAhead(float distance) {
    return soldier({0, 0, distance}, 180, [](AI& s) { s.standWatch = true; });
  }
};

TEST_F(PerceptionTest, ASoldierPlacedInPlainViewDoesNotReactInItsFirstSecond) {
  AI& s = guardAhead(10);
  frames(10);
  // The loop below measures from spawnTime, so it has to be set first.
  ASSERT_GT(s.spawnTime, 0.0f) << "set up on the mesh";
  // Stops 0.05 s short of the full second, so that the frame on which the soldier wakes up is not
  // tested.
  while (now() < s.spawnTime + 0.95f) {
    EXPECT_FALSE(s.targetVisible);
    EXPECT_EQ(s.timeout, 0.0f);
    frames(1);
  }
  seconds(0.7);
  EXPECT_TRUE(s.targetVisible);
  EXPECT_EQ(s.target.get(), &player());
}

struct HearingCase {
  const char* name;
  bool silent;
  bool heard;
};

class HearingTest : public SoldierFieldFixture,
                    public ::testing::WithParamInterface<HearingCase> {};

TEST_P(HearingTest, AGuardWithItsBackToThePlayerHearsOnlyUnsilencedFire) {
  const HearingCase& c = GetParam();
  AI& s = soldier({0, 0, 20}, 0, [](AI& guard) {
    guard.standWatch = true;
    guard.walkSpeed = 0;
    guard.runSpeed = 0;
  });
  // Shows that the guard is unaware before the shot, so that a reaction can come only from hearing
  // it.
  settle();
  ASSERT_FALSE(s.targetVisible) << "the player is in its blind zone";
  gun().silent = c.silent;
  // Holds the trigger for 6 frames, 0.1 s, then leaves 0.7 s for the guard to react.
  run("hold Fire1 on\nframes 6\nhold Fire1 off\nseconds 0.7\n");
  EXPECT_EQ(s.heardPlayer, c.heard) << c.name;
  if (c.heard) {
    EXPECT_EQ(s.target.get(), &player());
    EXPECT_GT(s.timeout, now());
    EXPECT_EQ(s.HeardWeaponComponent.get(), &gun());
  }
}

INSTANTIATE_TEST_SUITE_P(Weapons, HearingTest,
                         ::testing::Values(HearingCase{"Unsilenced", false, true},
                                           HearingCase{"Silent", true, false}),
                         [](const ::testing::TestParamInfo<HearingCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(PerceptionTest, NoShotIsFiredWhileThePlayerIsDead) {
  // A static shared by the whole process; the fixture clears it before and after each test.
  PlayerStats::playerIsDead = true;
  AI& s = guardAhead(10);
  seconds(4);
  EXPECT_TRUE(s.targetVisible);
  EXPECT_EQ(s.attackTime, -16.0f) << "never fired";
  PlayerStats::playerIsDead = false;
  seconds(2);
  // A shot leaves attackTime ahead of the clock, so this holds only if one was fired lately.
  EXPECT_GT(s.attackTime, now()) << "fires once the player lives";
}

TEST_F(PerceptionTest, AFriendlySoldierNeverTargetsAPlayerWhoDidNotHurtIt) {
  // Eight metres away and facing the player, so neither range nor the blind zone explains the
  // missing target.
  AI& s = soldier({0, 0, 8}, 180, [](AI& ally) { ally.factionNum = 1; });
  seconds(3);
  EXPECT_EQ(s.target.get(), nullptr);
  EXPECT_FALSE(s.heardPlayer);
}

}  // namespace
}  // namespace game
