/*
 * Loads the arena and gives camera tests short ways to reach the camera, the player and the weapon
 * rack by scene path. SetUp lets the scene run for a second before a test begins. Objects are
 * looked up afresh on each call, so no pointer is kept here across frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "camera/camera_control.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/transform.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/weapon_rack.h"
#include "support/game_scene_fixture.h"

namespace game {

// The arena (scene 9) from the shipped data, with its player rig, run headless.
class ArenaCameraTest : public support::GameSceneFixture {
 protected:
  void SetUp() override {
    startHost();
    run("load-scene 9\nseconds 1\n");
    // The accessors below dereference what they find, so a missing rig has to stop the test here.
    ASSERT_NE(control(), nullptr);
    ASSERT_NE(player(), nullptr);
  }

  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }
  CameraControl* control() {
    engine::GameObject* camera = find("/PlayerRig/CameraPivot/Main Camera");
    return camera != nullptr ? camera->getComponent<CameraControl>() : nullptr;
  }
  engine::GameObject* player() { return find("/PlayerRig/Player"); }
  engine::shooter::PlayerAvatar& avatar() {
    return *player()->getComponent<engine::shooter::PlayerAvatar>();
  }
  engine::shooter::PlayerMotor& motor() {
    return *player()->getComponent<engine::shooter::PlayerMotor>();
  }
  engine::shooter::WeaponRack& rack() { return *avatar().weaponRack(); }
  engine::Transform& cameraTransform() { return control()->transform(); }
  engine::Vector3 playerPosition() { return player()->transform().position(); }
  // The camera's place seen from the player, in the player's frame: x right, y up, z forward.
  engine::Vector3 cameraFromPlayer() {
    return player()->transform().InverseTransformPoint(cameraTransform().position());
  }
  // Measured from the player's position and not from the camera's pivot, so the shoulder and
  // height offsets are included.
  float cameraDistance() { return (cameraTransform().position() - playerPosition()).magnitude(); }
};

}  // namespace game
