/*
 * Feeds look, aim, move and crouch input to a simulated player and checks what the camera pivot,
 * the held weapon and the body model do over the following frames. The fixture hangs a camera rig
 * and a swaying weapon on the pivot, so one mouse delta passes through the look state, the pivot
 * and the sway. Input is queued first and takes effect when a frame runs, so the checks come after
 * frames. The later tests add the body model and the origin shifter to the same player.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/shooter/avatar_model.h"
#include "platform/shooter/camera_anim_rig.h"
#include "platform/shooter/origin_shifter.h"
#include "platform/shooter/weapon_sway.h"
#include "player_fixture.h"

namespace engine::shooter {
namespace {

// Turns the view as a mouse would: `pixels` of motion this frame.
void turn(float x, float y) {
  Input::feed().addAxisDelta(Input::axis(InputNames::kMouseX), x);
  Input::feed().addAxisDelta(Input::axis(InputNames::kMouseY), y);
}

// The weapon is a child of the pivot, so its local position holds just the rest offset plus aim
// and sway, whichever way the view turns.
class PlayerViewTest : public PlayerFixture {
 protected:
  PlayerViewTest() {
    rig_ = &pivot_->addComponent<CameraAnimRig>();
    weapon_ = &pivot_->addChild("Weapon");
    weapon_->transform().setLocalPosition({0.2f, -0.2f, 0.4f});
    sway_ = &weapon_->addComponent<WeaponSway>();
    // The sway gets its player before the frame below runs, so its first update already has one to
    // read.
    sway_->playerObject = player_;
    frames(1);
  }

  CameraAnimRig* rig_ = nullptr;
  GameObject* weapon_ = nullptr;
  WeaponSway* sway_ = nullptr;
};

TEST_F(PlayerViewTest, TheViewTurnsBySensitivityWithinThePitchLimits) {
  turn(4, 2);
  frames(1);
  // Four pixels give 8 of yaw and two give 3.2 of pitch: the factors are 2 across and 1.6 up.
  EXPECT_NEAR(look_->yaw, 8, 1e-4f);
  EXPECT_NEAR(look_->pitch, 3.2f, 1e-4f);
  EXPECT_NEAR(look_->horizontalDelta, 8, 1e-4f);
  // The pivot looks up and to the right in first person.
  const Vector3 forward = pivot_->transform().forward();
  EXPECT_GT(forward.x, 0);
  EXPECT_GT(forward.y, 0);
  // No motion was fed for this frame: horizontalDelta is the turn of one frame, while yaw is the
  // running sum.
  frames(1);
  EXPECT_EQ(look_->horizontalDelta, 0);

  // 500 pixels would add 800 of pitch, so the result has to be the limit itself, hence the exact
  // comparison.
  turn(0, 500);
  frames(1);
  EXPECT_EQ(look_->pitch, look_->maximumPitch);
  turn(0, -5000);
  frames(1);
  EXPECT_EQ(look_->pitch, look_->minimumPitch);

  // Aiming slows the turn.
  hold(InputNames::kFire2);
  // Aiming gets a frame of its own before yaw is sampled, so the turn below is measured wholly at
  // aim sensitivity.
  frames(1);
  const float before = look_->yaw;
  turn(10, 0);
  frames(1);
  EXPECT_NEAR(look_->yaw - before, 10 * 2 * look_->aimSensitivity, 1e-3f);
}

TEST_F(PlayerViewTest, RecoilKicksTheViewAndEasesBack) {
  look_->addRecoil(4, 1);
  frames(1);
  const Vector3 kicked = pivot_->transform().forward();
  // A pitch of 4 degrees gives a forward.y of about 0.07, so most of the kick must show after the
  // first frame.
  EXPECT_GT(kicked.y, 0.05f);
  EXPECT_GT(look_->verticalRecoil, 0);
  seconds(1.5f);
  EXPECT_NEAR(look_->verticalRecoil, 0, 0.01f);
  EXPECT_NEAR(look_->horizontalRecoil, 0, 0.01f);
  // The view comes back to level because recoil is laid over the pitch and not added to it for
  // good.
  EXPECT_NEAR(pivot_->transform().forward().y, 0, 0.01f);
}

TEST_F(PlayerViewTest, InThirdPersonTheCameraTurnsThePivotAndTheViewOnlyCounts) {
  look_->thirdPerson = true;
  const Quaternion held = pivot_->transform().rotation();
  turn(5, 0);
  frames(1);
  EXPECT_NEAR(look_->yaw, 10, 1e-4f);
  // Yaw still counts 5 * 2 = 10, but the pivot keeps its rotation, since in third person the look
  // code leaves it to the camera.
  EXPECT_EQ(pivot_->transform().rotation(), held);
}

TEST_F(PlayerViewTest, InFirstPersonThePivotSitsAtTheEyes) {
  seconds(0.5f);
  EXPECT_NEAR(pivot_->transform().position().y, position().y + motor_->eyeHeightTarget(), 0.01f);
  press(InputNames::kCrouch);
  seconds(1);
  EXPECT_NEAR(pivot_->transform().position().y - feet(), 1.08f, 0.01f);
}

TEST_F(PlayerViewTest, TheBobFollowsThePaceAndFadesAtRest) {
  seconds(1);
  EXPECT_LT(std::fabs(rig_->positionAnim.x), 1e-4f);
  stick(0, 1);
  // The bob swings through zero, so a single sample could miss it; the widest swing over 100
  // frames is kept instead.
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    frames(1);
    widest = std::max(widest, std::fabs(rig_->positionAnim.x));
  }
  EXPECT_GT(widest, 0.8f);
  EXPECT_NEAR(rig_->intensity(), 1, 0.05f);
  EXPECT_NEAR(sights_->positionBobAmount.y, sights_->walkPositionBob.y, 1e-4f);
  stick(0, 0);
  seconds(1);
  // Intensity has to reach zero exactly at rest, not merely approach it.
  EXPECT_EQ(rig_->intensity(), 0);
  EXPECT_LT(std::fabs(rig_->positionAnim.x), 1e-4f);
}

TEST_F(PlayerViewTest, AimingRaisesTheWeaponToTheSightsAndTurningSwaysIt) {
  const Vector3 rest = weapon_->transform().localPosition();
  hold(InputNames::kFire2);
  seconds(0.5f);
  EXPECT_EQ(sights_->aimBlend, 1);
  const Vector3 aimed = weapon_->transform().localPosition();
  // The aim offset is added to the rest position, so the expected place is rest plus offset on
  // each axis.
  EXPECT_NEAR(aimed.x, rest.x + sights_->aimPositionOffset.x, 0.01f);
  EXPECT_NEAR(aimed.y, rest.y + sights_->aimPositionOffset.y, 0.01f);
  hold(InputNames::kFire2, false);
  seconds(0.5f);

  // A turn to the right leaves the weapon behind: it swings left, and eases back when the turn
  // stops.
  for (int i = 0; i < 10; ++i) {
    turn(3, 0);
    frames(1);
  }
  EXPECT_LT(sway_->swayAngles.y, -1);
  EXPECT_LT(sway_->sideOffset, 0);
  seconds(1);
  EXPECT_NEAR(sway_->swayAngles.y, 0, 0.01f);
  EXPECT_NEAR(weapon_->transform().localPosition().x, rest.x, 0.002f);
}

TEST_F(PlayerViewTest, TheModelShowsInThirdPersonAndHidesAfterTheSwitchToFirst) {
  int started = 0;
  // Set before the component is added, so that its start cannot be missed.
  ShooterHooks::current().avatarModelStarted = [&started](AvatarModel&) { ++started; };
  GameObject& modelObject = player_->addChild("Model");
  auto& model = modelObject.addComponent<AvatarModel>();
  frames(1);
  EXPECT_EQ(started, 1);
  std::vector<MeshRenderer*> parts;
  modelObject.getComponentsInChildren(parts);
  // The test adds no meshes itself; those found were built by the AvatarModel.
  EXPECT_GE(parts.size(), 10u);

  // First person from the start: the body is not drawn.
  EXPECT_FALSE(model.shown());
  look_->thirdPerson = true;
  frames(1);
  EXPECT_TRUE(model.shown());
  EXPECT_TRUE(parts.front()->enabled());

  // The camera glides back to the eyes and switches; the body goes after hideDelay.
  model.viewSwitchTime = Time::time();
  look_->thirdPerson = false;
  frames(1);
  EXPECT_TRUE(model.shown());
  seconds(0.1f);
  EXPECT_FALSE(model.shown());
  EXPECT_FALSE(parts.front()->enabled());
}

TEST_F(PlayerViewTest, TheModelKeepsItsBootsOnTheGroundStandingAndCrouched) {
  auto& model = player_->addChild("Model").addComponent<AvatarModel>();
  look_->thirdPerson = true;
  // The boot is found before a frame has run, so the body must be built as soon as the component
  // is added.
  Transform* boot = model.transform().find("LeftHip/Boot");
  ASSERT_NE(boot, nullptr);
  // The boot is 0.12 high.
  frames(2);
  // Position is the middle of the boot; half its height, 0.06, leads down to the sole.
  EXPECT_NEAR(boot->position().y - 0.06f, feet(), 0.05f);
  press(InputNames::kCrouch);
  seconds(1);
  EXPECT_NEAR(boot->position().y - 0.06f, feet(), 0.05f);
}

TEST_F(PlayerViewTest, FarFromTheOriginTheSceneMovesBackUnderThePlayer) {
  auto& shifter = player_->addComponent<OriginShifter>();
  shifter.threshold = 50;
  GameObject& marker = scene_.createRoot("Marker");
  marker.transform().setPosition({70, 0, 5});
  box("Pad", {60, -0.5f, 0}, {10, 1, 10});
  // 60 is past the threshold of 50, so the next frame moves everything by -60 in x: the marker
  // goes from 70 to 10 and keeps its z of 5.
  root_->transform().setPosition({60, 0, 0});
  frames(1);
  EXPECT_NEAR(position().x, 0, 1e-3f);
  EXPECT_NEAR(marker.transform().position().x, 10, 1e-3f);
  EXPECT_NEAR(marker.transform().position().z, 5, 1e-3f);
  EXPECT_EQ(shifter.lastRecenterTime, Time::time());
  frames(5);
  EXPECT_TRUE(motor_->grounded()) << "the ground under the player moved with it";
}

}  // namespace
}  // namespace engine::shooter
