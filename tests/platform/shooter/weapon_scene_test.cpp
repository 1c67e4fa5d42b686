/*
 * Plays a short fight in a scene read from JSON, which checks that the component names, fields and
 * object paths in the file reach working components. The fixture writes the arena to a temporary
 * folder, and the test loads it through a scene source into an engine with physics. It then shoots
 * a barrel, throws a grenade and walks the player onto a mine. The steps share one running scene,
 * so each starts from the state the last one left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/transform.h"
#include "platform/physics/character_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/landmine.h"
#include "platform/shooter/register_shooter.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"
#include "support/temp_dir.h"

namespace engine::shooter {
namespace {

namespace fs = std::filesystem;

// A player with a pistol, a scoped rifle and grenades, a barrel 8 m ahead, and a mine to the left.
constexpr const char* kArena = R"({
  "name": "Arena",
  "objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider", "size": [40, 1, 40],
                                      "center": [0, -0.5, 0]}]},
    {"name": "Player", "tag": "Player", "transform": {"position": [0, 0.92, 0]},
     "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": "Y"},
                    {"type": "CharacterBody"}],
     "children": [
       {"name": "Weapons",
        "components": [{"type": "WeaponRack", "startWeapon": 1, "kickReturnSpeed": 10,
                        "weapons": ["/Player/Weapons/Pistol", "/Player/Weapons/Rifle"],
                        "grenade": "/Player/Weapons/Grenade"}],
        "children": [
          {"name": "Pistol", "components": [
            {"type": "WeaponUnit", "carried": true, "automatic": false, "damage": 14,
             "clipSize": 12, "roundsInClip": 12, "ammo": 48, "hipSpread": 0}]},
          {"name": "Rifle", "components": [
            {"type": "WeaponUnit", "carried": true, "damage": 30, "shotInterval": 0.1,
             "hipSpread": 0, "spreadPerShot": 0, "readyTime": 0.1, "kickAngles": [-1, 0.5, 0],
             "firstPersonZoomInThirdPerson": true, "headShotIcons": ["/HUD/HeadShot"]}]},
          {"name": "Grenade", "components": [
            {"type": "WeaponUnit", "usesMagazine": false, "ammo": 2, "fuseTime": 1.5,
             "blastRadius": 5, "damage": 120, "throwDelay": 0.2}]}
        ]}
     ]},
    {"name": "Barrel", "transform": {"position": [0, 0.6, 8]},
     "components": [{"type": "BoxCollider", "size": [1, 1.2, 1]},
                    {"type": "ExplosiveProp", "hitPoints": 50, "blastRadius": 4,
                     "showOnDetonate": ["/Wreck"]}]},
    {"name": "Wreck", "active": false},
    {"name": "Mine", "transform": {"position": [-6, 0, 0]},
     "components": [{"type": "Landmine", "radius": 1}]},
    {"name": "HUD", "children": [{"name": "HeadShot", "active": false}]}
  ]
})";

class WeaponSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is emptied so that the check after loading sees no lines from earlier tests.
    Log::setEcho(false);
    Log::clear();
    // The file names its components by type, so both sets must be registered before the scene is
    // loaded.
    physics::registerPhysicsComponents();
    registerShooterComponents();
    fs::create_directories(root_ / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the test loads it.
    std::ofstream(root_ / "scenes" / "0_Arena.json") << kArena;
  }

  support::TempDir temp_{"weapons"};
  // Refers to the path held by temp_, so temp_ has to stay declared before it: members are built
  // in that order.
  const fs::path& root_ = temp_.path();
};

TEST_F(WeaponSceneTest, AnArenaFromItsFileFightsBlowsUpAndStepsOnAMine) {
  Engine engine;
  // Installed before the scene loads, so that the colliders and the character body find physics in
  // place; the result is held to the end of the test.
  const auto world = physics::installPhysics(engine);
  JsonSceneSource source(root_);
  // The engine is given a pointer, so source has to stay in scope while the scene is in use.
  engine.scenes().setSource(&source);
  engine.scenes().loadScene(0);
  const auto frames = [&engine](int count) {
    for (int i = 0; i < count; ++i) {
      engine.frame(0.02);
    }
  };
  // The rack draws its start weapon in this frame, so the checks on the current gun must follow
  // it.
  frames(1);
  Scene& scene = engine.scenes().activeScene();
  ASSERT_EQ(scene.name(), "Arena");
  // The front line is read for the message just when the check fails, that is, when there is one.
  EXPECT_TRUE(Log::lines().empty()) << Log::lines().front().text;

  auto* rack = scene.findByPath("/Player/Weapons")->getComponent<WeaponRack>();
  auto* rifle = scene.findByPath("/Player/Weapons/Rifle")->getComponent<WeaponUnit>();
  auto* barrel = scene.findByPath("/Barrel")->getComponent<ExplosiveProp>();
  auto* mine = scene.findByPath("/Mine")->getComponent<Landmine>();
  // startWeapon 1 is the second path in the rack's list, the rifle, which also proves that the
  // paths were resolved.
  ASSERT_EQ(rack->currentWeapon(), rifle);
  EXPECT_TRUE(rifle->firstPersonZoomInThirdPerson);
  EXPECT_FALSE(scene.findByPath("/Player/Weapons/Pistol")->activeSelf());
  EXPECT_FALSE(scene.findByPath("/Player/Weapons/Grenade")->activeSelf());

  rack->setFireHeld(true);
  // 0.3 s leaves room for the 0.1 s ready time and at least two shots 0.1 s apart. One round of 30
  // leaves the barrel 20 of its 50 hit points; the second finishes it.
  frames(15);
  rack->setFireHeld(false);
  EXPECT_TRUE(barrel->detonated()) << "two rifle rounds blow the barrel";
  EXPECT_TRUE(scene.findByPath("/Wreck")->activeSelf());
  EXPECT_LE(rifle->roundsInClip, 28);
  // Checked straight after the burst, before the kick has had time to ease back.
  EXPECT_NE(rack->angleKick, Vector3::zero());

  rack->throwGrenade();
  // 15 frames are 0.3 s, past the throw delay of 0.2 s, so one of the two grenades is gone.
  frames(15);
  EXPECT_EQ(rack->grenadesLeft(), 1);

  auto* body = scene.findByPath("/Player")->getComponent<physics::CharacterBody>();
  body->setMoveVelocity({-3, 0, 0});
  // At 3 m/s the body can cover 6 m in these 2 s, enough to come within the 1 m radius of the mine
  // at x -6.
  frames(100);
  EXPECT_TRUE(mine->detonated());
  // The mine blows up through an explosive of its own, so both have to report it.
  EXPECT_TRUE(mine->explosive->detonated());
}

}  // namespace
}  // namespace engine::shooter
