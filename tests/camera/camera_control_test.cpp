/*
 * Drives the arena's camera through scripted input and checks where it ends up relative to the
 * player, together with the state flags behind it. The tests cover the third-person orbit with its
 * walls, zoom and pitch limits, the switch to first person and back, and a few effects of movement
 * on weapon and player. Input set by a script line stays in force across later run() calls until
 * another line changes it, so tests release what they hold. Waits between steps give the camera
 * time to settle, and the tolerances depend on them.
 */
#include "camera/camera_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arena_camera_fixture.h"
#include "platform/engine/math/quaternion.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_placement.h"
#include "platform/shooter/sights_control.h"
#include "platform/shooter/weapon_unit.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Keeping the sign matters for -100: it stays negative and clamps to -25, whereas wrapped to 260
// it would clamp to 85. 400 loses one turn, becomes 40 and needs no clamping.
TEST(ClampAngleTest, ReducesByWholeTurnsKeepingTheSignThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  for (const Case& c : {Case{370, -360, 360, 10}, Case{-370, -360, 360, -10},
                        Case{400, -25, 85, 40}, Case{-100, -25, 85, -25}, Case{720, -25, 85, 0},
                        Case{-30, -25, 85, -25}, Case{90, -25, 85, 85}}) {
    EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
  }
}

TEST_F(ArenaCameraTest, KeepsItsShoulderOffsetBehindThePlayerWhileWalking) {
  const CameraControl& camera = *control();
  EXPECT_TRUE(camera.thirdPersonActive);
  // Gets the walk going before the first sample, so the loop measures steady movement and not the
  // start.
  run("axis Vertical 1\nseconds 0.6\n");
  for (int i = 0; i < 3; ++i) {
    run("seconds 0.4\n");
    const Vector3 seen = cameraFromPlayer();
    // Right of the player (a negative sideways offset puts the camera on the right shoulder),
    // above it, and behind it at about the orbit distance.
    EXPECT_NEAR(seen.x, -camera.offset.x, 0.25f) << i;
    EXPECT_NEAR(seen.y, camera.offset.y, 0.1f) << i;
    EXPECT_LT(seen.z, -5.5f) << i;
    EXPECT_GT(seen.z, -7.5f) << i;
  }
  // After a second at rest the tolerance can shrink to 0.15, from a whole unit either side of 6.5
  // while walking.
  run("axis Vertical 0\nseconds 1\n");
  EXPECT_NEAR(cameraFromPlayer().z, -camera.maxZoom * 0.65f, 0.15f);
  const Vector3 angles = cameraTransform().eulerAngles();
  EXPECT_NEAR(angles.y, 0, 0.5f) << "the camera looks where the player faces";
}

TEST_F(ArenaCameraTest, PullsInAtAWallBehindAndGoesBackOut) {
  // The south wall's inner face is at z = -12; the player stands 2.5 in front of it.
  engine::shooter::placePlayer(*find("/PlayerRig"), {0, 0, -9.5f}, Quaternion::identity());
  // An orbit of 6.5 would put the camera near z = -9.5 - 6.5 = -16, four units past the wall's
  // face at -12. Hence the limits below: less than 3 from the player, and currentDistance under
  // -3.5.
  run("seconds 1.5\n");
  const float blocked = cameraDistance();
  EXPECT_LT(cameraTransform().position().z, -10.5f);
  EXPECT_GT(cameraTransform().position().z, -12.0f) << "never behind the wall";
  EXPECT_LT(blocked, 3.0f);
  // currentDistance is the correction to the orbit distance: negative while something pulls the
  // camera in, back to about 0 once the space is free.
  EXPECT_LT(control()->currentDistance, -3.5f);

  run("axis Vertical 1\nseconds 2\naxis Vertical 0\nseconds 1.5\n");
  EXPECT_NEAR(control()->currentDistance, 0, 0.05f);
  EXPECT_NEAR(cameraFromPlayer().z, -6.5f, 0.2f);
}

TEST_F(ArenaCameraTest, UsableAndNoHitMarkObjectsDoNotPullTheCameraIn) {
  struct Case {
    const char* tag;
    bool pullsIn;
  };
  for (const Case& c : {Case{"Usable", false}, Case{"NoHitMark", false}, Case{"Untagged", true}}) {
    // The same wall serves all three cases, so the tag is the one thing that can change the
    // outcome.
    find("/WallSouth")->setTag(c.tag);
    engine::shooter::placePlayer(*find("/PlayerRig"), {0, 0, -9.5f}, Quaternion::identity());
    run("seconds 1.5\n");
    EXPECT_EQ(control()->currentDistance < -1, c.pullsIn) << c.tag;
    // From z = -4 the full orbit ends near -10.5, clear of the wall, so the next case starts with
    // the camera out again.
    engine::shooter::placePlayer(*find("/PlayerRig"), {0, 0, -4}, Quaternion::identity());
    run("seconds 1.5\n");
  }
}

TEST_F(ArenaCameraTest, ZoomsInWhileAimingAndBackAfterward) {
  CameraControl& camera = *control();
  // Here the full orbit ends near z = -8.5, so the wall has no part in the distances measured.
  engine::shooter::placePlayer(*find("/PlayerRig"), {0, 0, -2}, Quaternion::identity());
  run("seconds 1\nhold Fire2 on\nseconds 1\n");
  EXPECT_TRUE(camera.zoomState);
  EXPECT_FLOAT_EQ(camera.zoomDistance, camera.minZoom);
  EXPECT_NEAR(-cameraFromPlayer().z, camera.minZoom, 0.1f);
  run("hold Fire2 off\nseconds 1\n");
  EXPECT_FALSE(camera.zoomState);
  EXPECT_FLOAT_EQ(camera.zoomDistance, camera.maxZoom * 0.65f);
  EXPECT_NEAR(-cameraFromPlayer().z, camera.maxZoom * 0.65f, 0.15f);
}

TEST_F(ArenaCameraTest, DoesNotZoomInDuringAMeleeSwing) {
  CameraControl& camera = *control();
  engine::shooter::WeaponUnit& gun = *rack().currentWeapon();
  // Melee is pressed for a single frame while Fire2 stays down, so the aim outlasts the swing.
  run("hold Melee on\nhold Fire2 on\nframes 1\nhold Melee off\nframes 3\n");
  EXPECT_GT(gun.meleeSwingLeft(), 0);
  // zoomState already reports the aim while zoomDistance still waits; once the swing is over the
  // zoom starts without a new press.
  EXPECT_TRUE(camera.zoomState);
  EXPECT_FLOAT_EQ(camera.zoomDistance, camera.maxZoom * 0.65f) << "the swing holds the zoom";
  run("seconds 0.3\n");
  EXPECT_EQ(gun.meleeSwingLeft(), 0);
  EXPECT_FLOAT_EQ(camera.zoomDistance, camera.minZoom);
}

TEST_F(ArenaCameraTest, HoldingTheToggleOrbitsFreelyAroundTheIdlePlayerAndNeverSwitches) {
  CameraControl& camera = *control();
  const float bodyYaw = player()->transform().eulerAngles().y;
  // 0.3 s: past the orbit delay, within the tap window of 30 frames.
  run("hold \"Switch View\" on\nseconds 0.3\naxis \"Mouse X\" 1\nseconds 0.5\n");
  EXPECT_TRUE(camera.rotating);
  EXPECT_TRUE(camera.idleRotating);
  EXPECT_FALSE(camera.angleState);
  const Vector3 seen = cameraFromPlayer();
  EXPECT_GT(std::fabs(seen.x), 1.0f) << "the camera went round the player";
  EXPECT_NEAR(player()->transform().eulerAngles().y, bodyYaw, 0.01f) << "the body stays";
  // The button has been down for 0.8 s, 48 frames and so beyond the tap window, which is why
  // letting go ends the orbit without a switch of view.
  run("axis \"Mouse X\" 0\nhold \"Switch View\" off\nseconds 1\n");
  EXPECT_FALSE(camera.rotating);
  EXPECT_TRUE(camera.thirdPersonActive);
  EXPECT_FALSE(camera.tpSwitching);
  // Walking makes the aim follow the camera again.
  run("axis Vertical 1\nframes 2\n");
  EXPECT_TRUE(camera.angleState);
  EXPECT_FALSE(camera.idleRotating);
}

TEST_F(ArenaCameraTest, ATapGoesToFirstPersonAtTheEyesAndAnotherComesBack) {
  CameraControl& camera = *control();
  // In third person the view changes on release, as until then the press could still become a
  // hold.
  run("hold \"Switch View\" on\nframes 3\nhold \"Switch View\" off\nframes 1\n");
  EXPECT_TRUE(camera.tpSwitching);
  run("seconds 1.5\n");
  EXPECT_FALSE(camera.thirdPersonActive);
  EXPECT_FALSE(camera.tpState);
  const Vector3 eye = avatar().eyePosition();
  EXPECT_LT((cameraTransform().position() - eye).magnitude(), 0.1f);
  const engine::shooter::LookControl& look = *avatar().look();
  EXPECT_FALSE(look.thirdPerson);
  EXPECT_TRUE(look.isActiveAndEnabled());
  // In first person the camera sits on its pivot, with no orbit distance left between them.
  EXPECT_NEAR((control()->pivot()->position() - cameraTransform().position()).magnitude(), 0,
              1e-4f);

  run("hold \"Switch View\" on\nframes 1\n");
  EXPECT_TRUE(camera.thirdPersonActive) << "a press in first person switches at once";
  // Released after one frame, this would count as a tap in third person and switch straight back,
  // so the press has to be used up by the first switch.
  run("hold \"Switch View\" off\nseconds 1\n");
  EXPECT_TRUE(camera.thirdPersonActive) << "its release does nothing more";
  EXPECT_FALSE(camera.tpSwitching);
  EXPECT_LT(cameraFromPlayer().z, -3.0f);
}

TEST_F(ArenaCameraTest, AimingAScopedWeaponGoesToFirstPersonWhileItLasts) {
  rack().selectWeapon(6);
  run("seconds 1\nhold Fire2 on\nseconds 0.2\n");
  EXPECT_FALSE(control()->thirdPersonActive);
  // This flag tells a first-person view brought on by the scope from one chosen with the toggle,
  // so releasing the aim can bring third person back.
  EXPECT_TRUE(control()->tpScopeState);
  run("hold Fire2 off\nframes 2\n");
  EXPECT_TRUE(control()->thirdPersonActive);
}

TEST_F(ArenaCameraTest, TheWeaponDipsAfterALandingAndComesBackUp) {
  const engine::shooter::SightsControl& sights =
      *player()->getComponent<engine::shooter::SightsControl>();
  run("seconds 0.5\nhold Jump on\nframes 1\nhold Jump off\nframes 10\n");
  EXPECT_TRUE(motor().jumping());
  // Starts at 0, so a landing without any dip leaves it there and fails the first bound.
  float lowest = 0;
  for (int frame = 0; frame < 90; ++frame) {
    run("frames 1\n");
    lowest = std::min(lowest, sights.jumpAmount);
  }
  // Half of 0.35 s at 1/60 s a frame sinks the value by about 0.175, times 0.3 from the hip.
  EXPECT_LT(lowest, -0.04f);
  EXPECT_GT(lowest, -0.06f);
  EXPECT_EQ(sights.jumpAmount, 0);
}

TEST_F(ArenaCameraTest, ThePitchOfTheOrbitStaysWithinItsLimits) {
  CameraControl& camera = *control();
  struct Case {
    float look;
    float limit;
  };
  for (const Case& c : {Case{1, camera.verticalMax}, Case{-1, camera.verticalMin}}) {
    run("axis \"Mouse Y\" " + std::to_string(c.look) + "\nseconds 1.5\n");
    EXPECT_FLOAT_EQ(camera.vertical, c.limit) << c.look;
    // The camera's own pitch (positive Euler x looks down) follows the clamped angle.
    const float pitch =
        -(cameraTransform().eulerAngles().x > 180 ? cameraTransform().eulerAngles().x - 360
                                                  : cameraTransform().eulerAngles().x);
    // Euler angles are read as 0 to 360: looking up by 30 reads 330, which becomes -30 and, with
    // the sign turned, 30.
    EXPECT_NEAR(pitch, c.limit, 0.5f) << c.look;
  }
  run("axis \"Mouse Y\" 0\nframes 1\n");
}

TEST_F(ArenaCameraTest, EnteringThirdPersonWhileSprintingStartsTheOrbitCloser) {
  CameraControl& camera = *control();
  // One frame (1/60 s) of easing out towards maxZoom x 0.65 follows the start in that frame.
  for (const bool sprinting : {false, true}) {
    run("hold \"Switch View\" on\nframes 2\nhold \"Switch View\" off\nseconds 1.5\n");
    ASSERT_FALSE(camera.thirdPersonActive);
    if (sprinting) {
      run("hold Sprint on\naxis Vertical 1\nseconds 0.5\n");
      ASSERT_TRUE(motor().sprinting());
    }
    run("hold \"Switch View\" on\nframes 1\n");
    ASSERT_TRUE(camera.tpState);
    // Sprinting takes 0.15 more off the start. The frame then closes 9/60, or 15%, of the gap,
    // which leaves 0.1275 between the two cases, well above the tolerance of 0.01.
    const float start = camera.tpModeSwitchZoomDist - (sprinting ? 0.35f : 0.2f);
    const float t = 9.0f / 60.0f;
    EXPECT_NEAR(camera.smoothedDistance, start + (camera.maxZoom * 0.65f - start) * t, 0.01f)
        << sprinting;
    run("hold \"Switch View\" off\nhold Sprint off\naxis Vertical 0\nseconds 1\n");
  }
}

TEST_F(ArenaCameraTest, APlacedPlayerKeepsItsFacingAndTheCameraJumpsWithIt) {
  engine::shooter::placePlayer(*find("/PlayerRig"), {6, 0, 0}, Quaternion::Euler(0, 90, 0));
  run("frames 3\n");
  // Body and look must both take the new yaw; the check after another second shows that neither
  // turns the player back.
  EXPECT_NEAR(player()->transform().eulerAngles().y, 90, 0.01f);
  EXPECT_NEAR(avatar().look()->yaw, 90, 0.01f);
  // Behind the player, that is towards -x, already in the frame after the move.
  EXPECT_NEAR(cameraFromPlayer().z, -6.5f, 0.3f);
  // Facing +x from x = 6, the camera belongs near 6 - 6.5 = -0.5. One still on its way from the
  // old place would not pass.
  EXPECT_LT(cameraTransform().position().x, 6 - 5.0f);
  run("seconds 1\n");
  EXPECT_NEAR(player()->transform().eulerAngles().y, 90, 0.01f);
}

TEST_F(ArenaCameraTest, ThePlayerIsBlockedByTheLowWall) {
  // The low wall spans x -2..2 at z 2.8..3.2, 1 high.
  run("axis Vertical 1\nhold Sprint on\nseconds 2\n");
  for (int jump = 0; jump < 4; ++jump) {
    run("hold Jump on\nframes 1\nhold Jump off\nseconds 0.6\n");
  }
  run("hold Sprint off\nseconds 1\n");
  EXPECT_LT(playerPosition().z, 2.8f - 0.3f);
  // The height of a player standing on the floor; on top of the wall it would be about 1 higher.
  EXPECT_NEAR(playerPosition().y, 0.92f, 0.02f);
}

}  // namespace
}  // namespace game
