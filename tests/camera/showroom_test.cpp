/*
 * Exercises the armory's showroom, where models spin by themselves, turn under a swipe and log a
 * tap. Touches are fed to the input one frame at a time, and rotations are compared before and
 * after. Spin and swipe both act on the pistol, so swipe tests stop its turntable first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_scene_fixture.h"
#include "camera/swipe_rotate.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/input/input.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/transform.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// The armory (scene 3) with its showroom of guns and items on turntables.
class ShowroomTest : public support::GameSceneFixture {
 protected:
  void SetUp() override {
    startHost();
    run("load-scene 3\nframes 2\n");
  }

  engine::GameObject& find(const std::string& path) {
    engine::GameObject* found = host_->scenes().findByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  SwipeRotate& rotator(const std::string& path) { return *find(path).getComponent<SwipeRotate>(); }
  // The pistol's swipe handle, with its turntable stopped so that only the swipe turns it.
  engine::Transform& stillPistol() {
    // The handle is a child of the turntable and its yaw is read in world space, so a spinning
    // parent would be counted as swipe.
    rotator("/Showroom/GunRack/Pistol").speed = 0;
    return find("/Showroom/GunRack/Pistol/Swipe").transform();
  }
  // Gives the pixel position at which a finger touches the model; depth is dropped.
  Vector2 onScreen(const engine::Transform& model) {
    const Vector3 screen = engine::Camera::main()->WorldToScreenPoint(model.position());
    return {screen.x, screen.y};
  }
  float yaw(const engine::Transform& t) { return t.eulerAngles().y; }
  // Drags finger 0 by `dx` pixels over five frames (and finger 1 by `otherDx`, when given).
  void drag(Vector2 from, float dx, float otherDx = 0, bool second = false) {
    engine::InputFeed& feed = engine::Input::feed();
    feed.fingerDown(0, from);
    if (second) {
      feed.fingerDown(1, from + Vector2{0, -100});
    }
    run("frames 1\n");
    for (int step = 1; step <= 5; ++step) {
      // Positions are absolute and not increments: for a `dx` of 100 the finger is at 20, 40, 60,
      // 80 and 100 from its start.
      feed.fingerMove(0, from + Vector2{dx * static_cast<float>(step) / 5, 0});
      if (second) {
        feed.fingerMove(1, from + Vector2{otherDx * static_cast<float>(step) / 5, -100});
      }
      run("frames 1\n");
    }
    feed.fingerUp(0, from + Vector2{dx, 0});
    if (second) {
      feed.fingerUp(1, from + Vector2{otherDx, -100});
    }
    run("frames 1\n");
  }
};

TEST_F(ShowroomTest, ShowsEachGunAndItemAsADrawnModelThatSpinsByItself) {
  ASSERT_NE(engine::Camera::main(), nullptr);
  for (const char* item :
       {"/Showroom/GunRack/Pistol", "/Showroom/GunRack/MP5", "/Showroom/GunRack/SCAR-L",
        "/Showroom/GunRack/AK-74", "/Showroom/GunRack/AR-15", "/Showroom/GunRack/AK-47",
        "/Showroom/GunRack/M4", "/Showroom/HealthKit", "/Showroom/Grenade", "/Showroom/Vision"}) {
    std::vector<engine::MeshRenderer*> parts;
    find(item).getComponentsInChildren(parts, true);
    EXPECT_GE(parts.size(), 4u) << item;
  }
  engine::Transform& pistol = find("/Showroom/GunRack/Pistol").transform();
  const Quaternion before = pistol.localRotation();
  run("seconds 1\n");
  // speed 2: 20 degrees a second about its own up axis.
  EXPECT_NEAR(Quaternion::Angle(before, pistol.localRotation()), 20, 0.5f);
  const Vector3 screen = engine::Camera::main()->WorldToScreenPoint(pistol.position());
  EXPECT_GT(screen.z, 0) << "in front of the camera";
  // Aspect times 720 is the width of a screen 720 high: 1280 for 16:9, so the model must lie left
  // of 640.
  EXPECT_LT(screen.x, engine::Camera::main()->aspect() * 720 * 0.5f) << "on the left half";
}

TEST_F(ShowroomTest, ASwipeTurnsTheModelAboutTheVerticalByTheFirstFingerOnly) {
  engine::Transform& pistol = stillPistol();
  const Vector2 at = onScreen(pistol);
  const float start = yaw(pistol);
  run("frames 10\n");
  EXPECT_FLOAT_EQ(yaw(pistol), start) << "no finger, no turn";
  // 0.4 degrees per pixel; a swipe to the right turns by a negative angle.
  drag(at, 100);
  // The difference is taken across the wrap at 360, so a turn from 10 to 330 counts as -40 and not
  // as 320.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(start, yaw(pistol)), -40, 0.5f);
  const float after = yaw(pistol);
  drag(at, 50, 300, true);
  // 50 pixels at 0.4 give 20 degrees. Had the second finger's 300 been added, the turn would be
  // 140.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(after, yaw(pistol)), -20, 0.5f);
}

TEST_F(ShowroomTest, ATapOnTheModelIsLoggedOnlyWhileNoPanelIsOpen) {
  engine::Transform& pistol = stillPistol();
  const Vector2 at = onScreen(pistol);
  drag(at, 0);
  // The turntable and the swipe handle each log the tap.
  const std::size_t logged = engine::Log::count("Locate");
  EXPECT_EQ(logged, 2u);
  find("/Canvas/PurchasePanel").setActive(true);
  drag(at, 0);
  EXPECT_EQ(engine::Log::count("Locate"), logged);
  // Closed again, so that the distance of 250 pixels is the one reason left for the next tap to be
  // ignored.
  find("/Canvas/PurchasePanel").setActive(false);
  drag(at + Vector2{0, 250}, 0);
  EXPECT_EQ(engine::Log::count("Locate"), logged) << "a tap beside the model";
}

TEST_F(ShowroomTest, WithTheDefaultsASpinTurnsFiveDegreesASecondAboutTheOwnRightAxis) {
  SwipeRotate& spinner = rotator("/Showroom/GunRack/Pistol");
  // Spin runs at 10 degrees a second for each unit of speed, so 0.5 gives the 5 degrees expected
  // below.
  spinner.speed = 0.5f;
  spinner.rotationAxis = Axis::X;
  spinner.direction = Direction::AntiClockwise;
  engine::Transform& pistol = spinner.transform();
  const Quaternion before = pistol.localRotation();
  run("seconds 1\n");
  // Multiplying on the right turns about the model's own axis; on the left it would be the
  // parent's.
  const Quaternion expected = before * Quaternion::AngleAxis(5, Vector3::right());
  EXPECT_LT(Quaternion::Angle(expected, pistol.localRotation()), 0.2f);
  spinner.direction = Direction::Clockwise;
  // Measured from where the first spin ended, so the second second stands alone and only its sign
  // differs.
  const Quaternion back = pistol.localRotation();
  run("seconds 1\n");
  EXPECT_LT(
      Quaternion::Angle(back * Quaternion::AngleAxis(-5, Vector3::right()), pistol.localRotation()),
      0.2f);
}

}  // namespace
}  // namespace game
