#include "platform/shooter/player_motor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/math/mathf.h"
#include "platform/shooter/player_placement.h"
#include "player_fixture.h"

namespace engine::shooter {
namespace {

class PlayerMotorTest : public PlayerFixture {
 protected:
  // Metres covered across the ground in `s` seconds at the pace reached after a run-up.
  float paceOver(float s) {
    seconds(0.5f);
    const Vector3 from = position();
    seconds(s);
    Vector3 moved = position() - from;
    moved.y = 0;
    return moved.magnitude() / s;
  }
};

struct PaceCase {
  const char* name;
  std::string_view pressed;  // a control tapped first, or empty
  std::string_view held;     // a control held while moving, or empty
  float forward;
  float expected;
};

TEST_F(PlayerMotorTest, EachStanceMovesAtItsOwnSpeed) {
  const PaceCase cases[] = {
      {"walk", {}, {}, 1, 3.5f},
      {"backwards", {}, {}, -1, 3.5f * 0.75f},
      {"sprint", {}, InputNames::kSprint, 1, 6.0f},
      {"crouch", InputNames::kCrouch, {}, 1, 1.8f},
      {"prone", "Prone", {}, 1, 0.8f},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    player_->transform().setPosition({0, 0.9f + kSkin, 0});
    if (!c.pressed.empty()) {
      press(c.pressed);
      seconds(0.5f);
    }
    if (!c.held.empty()) {
      hold(c.held);
    }
    stick(0, c.forward);
    EXPECT_NEAR(paceOver(1), c.expected, 0.05f);
    EXPECT_TRUE(motor_->moving());
    EXPECT_EQ(motor_->sprinting(), c.held == InputNames::kSprint);
    stick(0, 0);
    if (!c.held.empty()) {
      hold(c.held, false);
    }
    seconds(0.5f);
    EXPECT_FALSE(motor_->moving());
    // Back on its feet for the next case.
    if (motor_->crouched()) {
      press(InputNames::kCrouch);
    } else if (motor_->prone()) {
      press("Prone");
    }
    seconds(0.5f);
  }
  EXPECT_EQ(warnings().size(), 1u) << "only the missing weapon rack";
}

TEST_F(PlayerMotorTest, CrouchAndProneShrinkTheBodyWithTheFeetInPlace) {
  frames(5);
  const float ground = feet();
  EXPECT_NEAR(motor_->bodyHeight(), 1.8f, 1e-4f);
  EXPECT_NEAR(motor_->eyeHeightTarget(), 0.78f, 1e-4f);

  press(InputNames::kCrouch);
  EXPECT_TRUE(motor_->crouched());
  seconds(0.5f);
  EXPECT_NEAR(motor_->bodyHeight(), 1.2f, 1e-4f);
  EXPECT_NEAR(feet(), ground, 0.01f);
  // The eyes sit 0.12 under the top: 1.08 above the feet, 0.48 above the body's centre.
  EXPECT_NEAR(motor_->eyeHeightTarget(), 0.48f, 1e-3f);

  press("Prone");
  EXPECT_TRUE(motor_->prone());
  EXPECT_FALSE(motor_->crouched());
  seconds(0.5f);
  // The capsule stops at its width; the eyes go down to 0.48 above the feet.
  EXPECT_NEAR(motor_->bodyHeight(), 2 * kRadius, 0.01f);
  EXPECT_NEAR(feet(), ground, 0.01f);
  EXPECT_NEAR(position().y - ground + motor_->eyeHeightTarget(), 0.48f, 0.01f);

  // Jump stands up one stance at a time.
  press(InputNames::kJump);
  EXPECT_TRUE(motor_->crouched());
  press(InputNames::kJump);
  EXPECT_FALSE(motor_->crouched());
  seconds(0.5f);
  EXPECT_NEAR(motor_->bodyHeight(), 1.8f, 1e-4f);
  EXPECT_FALSE(motor_->jumping());
}

TEST_F(PlayerMotorTest, ALowCeilingKeepsTheCrouchedPlayerDown) {
  box("Ceiling", {0, 1.6f, 3}, {4, 0.2f, 2});
  press(InputNames::kCrouch);
  seconds(0.5f);
  stick(0, 1);
  seconds(1.6f);
  stick(0, 0);
  seconds(0.5f);
  ASSERT_GT(position().z, 2.2f);
  press(InputNames::kCrouch);
  seconds(0.5f);
  EXPECT_TRUE(motor_->crouched());
  EXPECT_NEAR(motor_->bodyHeight(), 1.2f, 1e-3f);
}

TEST_F(PlayerMotorTest, AJumpRisesAboutAMetreAndEndsOnLanding) {
  frames(5);
  const float start = position().y;
  press(InputNames::kJump);
  EXPECT_TRUE(motor_->jumping());
  float top = start;
  bool leftGround = false;
  for (int i = 0; i < 100 && motor_->jumping(); ++i) {
    frames(1);
    top = std::max(top, position().y);
    leftGround = leftGround || !motor_->grounded();
  }
  EXPECT_TRUE(leftGround);
  EXPECT_FALSE(motor_->jumping());
  EXPECT_NEAR(top - start, 4.2f * 4.2f / (2 * 9.81f), 0.08f);
  EXPECT_NEAR(position().y, start, 0.02f);
  EXPECT_EQ(avatar_->hitPoints, 100);
}

TEST_F(PlayerMotorTest, AFallReportsTheHeightLostAndALongOneHurts) {
  box("Tower", {0, 2.5f, 10}, {2, 5, 2});
  frames(2);
  player_->transform().setPosition({0, 5.9f + kSkin, 10});
  frames(10);
  ASSERT_TRUE(motor_->grounded());
  EXPECT_EQ(motor_->fallingDistance(), 0);

  // Off the edge: a five-metre drop.
  stick(0, 1);
  float deepest = 0;
  bool fell = false;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    if (!motor_->grounded()) {
      fell = true;
      stick(0, 0);
    }
    deepest = std::max(deepest, motor_->fallingDistance());
    if (fell && motor_->grounded()) {
      break;
    }
  }
  frames(1);
  ASSERT_TRUE(fell);
  // The last step before the ground is a fifth of a metre short of it.
  EXPECT_NEAR(deepest, 5, 0.25f);
  EXPECT_EQ(motor_->fallingDistance(), 0);
  EXPECT_FALSE(motor_->jumping());
  // One metre past the four that do no harm, at 12 a metre.
  EXPECT_NEAR(avatar_->hitPoints, 100 - 12, 2);
}

TEST_F(PlayerMotorTest, WalkingUpAGentleSlopeClimbsIt) {
  const float angle = 20 * Mathf::Deg2Rad;
  const Vector3 along{0, std::sin(angle), std::cos(angle)};
  const Vector3 up{0, std::cos(angle), -std::sin(angle)};
  physics::BoxCollider& ramp = box("Ramp", Vector3{0, 0, 2} + along * 5 - up * 0.5f, {6, 1, 10});
  ramp.transform().setRotation(Quaternion::FromToRotation(Vector3::forward(), along));
  frames(5);
  stick(0, 1);
  seconds(2);
  // Two metres on the flat, then up the ramp at about walking pace.
  EXPECT_GT(position().y, 0.9f + 1.0f);
  EXPECT_TRUE(motor_->grounded());
  EXPECT_TRUE(motor_->moving());
  stick(0, 0);
  seconds(1);
  const Vector3 rest = position();
  seconds(1);
  EXPECT_NEAR(position().z, rest.z, 0.02f) << "it stays put on the slope";
}

TEST_F(PlayerMotorTest, TheBodyFacesTheViewAndMovesWhereItLooks) {
  frames(2);
  look_->yaw = 90;
  stick(0, 1);
  seconds(1);
  EXPECT_GT(position().x, 2.5f);
  EXPECT_NEAR(position().z, 0, 0.05f);
  EXPECT_NEAR(player_->transform().forward().x, 1, 1e-3f);
}

TEST_F(PlayerMotorTest, LeaningMovesTheHeadAsideAsFarAsTheRoomAllows) {
  frames(2);
  hold("Lean Right");
  seconds(0.5f);
  EXPECT_NEAR(motor_->leanAmount(), 1, 1e-4f);
  EXPECT_NEAR(motor_->leanOffset(), motor_->leanDistance, 1e-4f);
  ASSERT_TRUE(motor_->leanObject);
  ASSERT_TRUE(motor_->leanCollider);
  const Vector3 head = motor_->leanObject->transform().position();
  EXPECT_NEAR(head.x, position().x + 0.45f, 1e-3f);
  EXPECT_NEAR(head.y, position().y + motor_->eyeHeightTarget(), 1e-3f);
  hold("Lean Right", false);

  // A wall 0.5 to the left of the eyes leaves 0.3 for a head of radius 0.2.
  box("Wall", {-0.6f, 1.5f, 0}, {0.2f, 3, 4});
  hold("Lean Left");
  seconds(0.6f);
  EXPECT_NEAR(motor_->leanAmount(), -1, 1e-4f);
  EXPECT_NEAR(motor_->leanOffset(), -0.3f, 0.01f);

  // Sprinting ends the lean.
  hold("Lean Left", false);
  hold(InputNames::kSprint);
  stick(0, 1);
  seconds(0.5f);
  EXPECT_TRUE(motor_->sprinting());
  EXPECT_EQ(motor_->leanAmount(), 0);
}

TEST_F(PlayerMotorTest, FootstepsPlayAtTheGamesEffectsVolume) {
  AudioSource* audio = player_->getComponent<AudioSource>();
  ASSERT_NE(audio, nullptr);
  stick(0, 1);
  seconds(1.5f);
  EXPECT_TRUE(audio->voices().empty()) << "no volume without the game's hook";

  ShooterHooks::current().effectsVolume = [] { return 0.5f; };
  seconds(1.5f);
  ASSERT_FALSE(audio->voices().empty());
  for (const AudioVoice& voice : audio->voices()) {
    EXPECT_NEAR(voice.volumeScale, 0.5f * motor_->footstepVolume, 1e-5f);
  }
}

// A cutscene puts the player's root on a spot after he has walked away from it: he stands on
// the spot, not where his walk would carry him from there, and takes no fall.
TEST_F(PlayerMotorTest, APlacedPlayerStandsOnTheSpotWhereverHeHadWalked) {
  frames(2);
  stick(0.6f, 1);
  seconds(3);
  stick(0, 0);
  frames(5);
  ASSERT_GT(Vector3::Distance(position(), root_->transform().position()), 5);
  const float height = player_->transform().localPosition().y;

  box("Hill", {30, 3, 30}, {10, 6, 10});
  placePlayer(*root_, {30, 6, 30}, Quaternion::Euler(0, 200, 0));
  EXPECT_NEAR(position().x, 30, 0.01f);
  EXPECT_NEAR(position().z, 30, 0.01f);
  EXPECT_NEAR(position().y, 6 + height, 0.01f);
  seconds(1);
  EXPECT_NEAR(position().x, 30, 0.15f);
  EXPECT_NEAR(position().z, 30, 0.15f);
  EXPECT_TRUE(motor_->grounded());
  EXPECT_FLOAT_EQ(avatar_->hitPoints, 100);
}

}  // namespace
}  // namespace engine::shooter
