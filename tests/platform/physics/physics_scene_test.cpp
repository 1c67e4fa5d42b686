/*
 * Loads whole scenes from JSON files and checks that their physics components come up with the
 * written values and work together. The fixture registers the component types and provides a
 * temporary folder; a test writes its scene files, installs physics in its own engine, sets a
 * JsonSceneSource and runs frames. One scene exercises colliders, bodies and a trigger, one drives
 * an Animator through event relays, and two hold mistakes that must stop the load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/register_animation.h"
#include "platform/engine/component_class.h"
#include "platform/engine/engine.h"
#include "platform/engine/events/register_events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "support/temp_dir.h"

namespace engine::physics {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Counts entries of objects tagged "Player", as the level triggers do.
class PlayerGate : public Component {
 public:
  ENGINE_CLASS(PlayerGate) {}
  // The tag is read from the object that owns the component passed in, so entries of untagged
  // objects leave the count alone.
  void OnTriggerEnter(Component& other) override {
    if (other.gameObject().compareTag("Player")) {
      ++entries;
    }
  }
  int entries = 0;
};

// The crate's box is centered 0.5 above its origin, which puts its underside level with the
// origin. The gate covers z = 2.5 to 3.5 in front of the player. Broken has a box without width,
// to show what becomes of a collider that has no volume.
constexpr const char* kMission = R"({
  "name": "Mission",
  "objects": [
    {"name": "Floor", "layer": 8, "components": [{"type": "MeshCollider", "mesh": "Plane"}]},
    {"name": "Crate", "transform": {"position": [4, 2, 0]},
     "components": [
       {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0]},
       {"type": "Rigidbody", "mass": 2, "drag": 0.1}
     ]},
    {"name": "Gate", "transform": {"position": [0, 1, 3]},
     "components": [
       {"type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true},
       {"type": "PlayerGate"}
     ]},
    {"name": "Player", "tag": "Player", "layer": 10, "transform": {"position": [0, 0.92, 0]},
     "components": [
       {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": "Y"},
       {"type": "CharacterBody", "slopeLimit": 40, "stepOffset": 0.25}
     ]},
    {"name": "Lamp", "transform": {"position": [-3, 3, 0]},
     "components": [{"type": "SphereCollider", "radius": 0.2},
                    {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
    {"name": "Broken", "components": [{"type": "BoxCollider", "size": [0, 1, 1]}]}
  ]
})";

class PhysicsSceneTest : public ::testing::Test {
 protected:
  // Types have to be registered before a scene that names them is loaded, PlayerGate included. The
  // folder is made here because opening an output stream does not create directories.
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    registerPhysicsComponents();
    ComponentRegistry::instance().add<PlayerGate>();
    fs::create_directories(root_ / "scenes");
  }

  void write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << text;
  }

  // Lines above Info level in the order logged; a test can thus demand that nothing but the
  // expected complaints appeared.
  static std::vector<std::string> problems() {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::lines()) {
      if (line.level != LogLevel::Info) {
        lines.push_back(line.text);
      }
    }
    return lines;
  }

  // Comes before root_, which refers to the path held in this object.
  support::TempDir temp_{"physics"};
  const std::filesystem::path& root_ = temp_.path();
};

TEST_F(PhysicsSceneTest, AMissionSceneComesUpWithItsCollidersBodiesAndTriggers) {
  write("scenes/0_Mission.json", kMission);
  Engine engine;
  const auto physics = installPhysics(engine);
  JsonSceneSource source(root_);
  engine.scenes().setSource(&source);
  engine.scenes().loadScene(0);
  // The requested scene is active once a frame has run.
  engine.frame(0.02);
  ASSERT_EQ(engine.scenes().activeScene().name(), "Mission");
  // A box without volume is reported but does not stop the load: the fields are well-formed, and
  // the rest of the scene comes up.
  EXPECT_THAT(problems(), ElementsAre("BoxCollider of size (0, 1, 1) on /Broken has no volume at "
                                      "world scale (1, 1, 1); it stays out of the physics world"));

  Scene& scene = engine.scenes().activeScene();
  auto* crate = scene.findByPath("/Crate")->getComponent<BoxCollider>();
  auto* crateBody = scene.findByPath("/Crate")->getComponent<Rigidbody>();
  EXPECT_EQ(crate->size(), Vector3(1, 1, 1));
  EXPECT_EQ(crate->center(), Vector3(0, 0.5f, 0));
  EXPECT_EQ(crateBody->mass(), 2.0f);
  EXPECT_EQ(crateBody->drag(), 0.1f);
  EXPECT_EQ(crate->attachedRigidbody(), crateBody);
  EXPECT_TRUE(scene.findByPath("/Gate")->getComponent<BoxCollider>()->isTrigger());
  auto* lamp = scene.findByPath("/Lamp")->getComponent<Rigidbody>();
  EXPECT_TRUE(lamp->isKinematic());
  EXPECT_FALSE(lamp->useGravity());
  auto* capsule = scene.findByPath("/Player")->getComponent<CapsuleCollider>();
  auto* player = scene.findByPath("/Player")->getComponent<CharacterBody>();
  EXPECT_EQ(capsule->direction(), CapsuleCollider::Direction::Y);
  EXPECT_EQ(player->slopeLimit(), 40.0f);
  EXPECT_EQ(player->stepOffset(), 0.25f);
  // Floor, crate, gate, player and lamp; the box on Broken is not counted.
  EXPECT_EQ(physics->colliderCount(), 5u);

  // The crate falls onto the floor plane (its box sits half a metre above its origin).
  for (int i = 0; i < 120; ++i) {
    engine.frame(0.02);
  }
  EXPECT_NEAR(crate->transform().position().y, 0.0f, 0.02f);
  // The player walks through the gate once: one entry.
  player->setMoveVelocity({0, 0, 3});
  // 70 frames are 1.4 s, which at 3 m/s brings the player to z = 4.2. With a radius of 0.4 the
  // capsule is clear of the gate from z = 3.9 on.
  for (int i = 0; i < 70; ++i) {
    engine.frame(0.02);
  }
  EXPECT_EQ(scene.findByPath("/Gate")->getComponent<PlayerGate>()->entries, 1);
  EXPECT_NEAR(player->transform().position().z, 4.2f, 0.01f);
  EXPECT_TRUE(player->isGrounded());
  // The floor is on layer 8, the player on 10.
  const auto down = physics->raycastAll({0, 5, 4.2f}, Vector3::down(), 10, LayerMask::only(8));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].transform->gameObject().name(), "Floor");
}

// A good scene is loaded first so that there is something to fall back on: after both failed loads
// it must still be the active one. Each failure leaves one line that names the file and the field
// at fault.
TEST_F(PhysicsSceneTest, AWrongFieldStopsTheLoadNamingFileObjectAndField) {
  write("scenes/0_Start.json", R"({"name": "Start", "objects": []})");
  // The direction may be given as a number as well as by a letter like the "Y" in the mission
  // scene; 3 is just past the last valid number.
  write("scenes/1_Bad.json", R"({"name": "Bad", "objects": [
    {"name": "Pole", "components": [{"type": "CapsuleCollider", "direction": 3}]}]})");
  write("scenes/2_Worse.json", R"({"name": "Worse", "objects": [
    {"name": "Floor", "components": [{"type": "MeshCollider", "mesh": "Teapot"}]}]})");
  Engine engine;
  const auto physics = installPhysics(engine);
  JsonSceneSource source(root_);
  engine.scenes().setSource(&source);
  engine.scenes().loadScene(0);
  engine.frame(0.02);
  engine.scenes().loadScene(1);
  engine.frame(0.02);
  engine.scenes().loadScene(2);
  engine.frame(0.02);
  EXPECT_EQ(engine.scenes().activeScene().name(), "Start");
  const std::vector<std::string> lines = problems();
  // One line per failed load, in load order; the assertion also guards the indexing below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], HasSubstr("1_Bad.json"));
  EXPECT_THAT(lines[0], HasSubstr("/Pole"));
  EXPECT_THAT(lines[0], HasSubstr("direction"));
  EXPECT_THAT(lines[0], HasSubstr("expected 0, 1 or 2"));
  EXPECT_THAT(lines[1], HasSubstr("2_Worse.json"));
  EXPECT_THAT(lines[1], HasSubstr("mesh"));
  EXPECT_THAT(lines[1], HasSubstr("\"Teapot\""));
}

// A door opened by a volume that the player walks through; a crate that falls into the volume is
// not the player.
constexpr const char* kDoorway = R"({
  "name": "Doorway",
  "objects": [
    {"name": "Floor", "components": [{"type": "MeshCollider", "mesh": "Plane"}]},
    {"name": "Door", "components": [{"type": "Animator"}]},
    {"name": "Volume", "transform": {"position": [0, 1, 3]},
     "components": [
       {"type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true},
       {"type": "SceneEventRelay", "event": "TriggerEnter", "tag": "Player",
        "calls": [{"target": "/Door", "component": "Animator", "operation": "SetBool",
                   "argument": "Open=true"}]},
       {"type": "SceneEventRelay", "event": "TriggerExit", "tag": "Player",
        "calls": [{"target": "/Door", "component": "Animator", "operation": "SetBool",
                   "argument": "Open=false"}]},
       {"type": "SceneEventRelay", "event": "TriggerEnter",
        "calls": [{"target": "/Door", "component": "Animator", "operation": "SetTrigger",
                   "argument": "Touched"}]}
     ]},
    {"name": "Crate", "transform": {"position": [1, 3, 3]},
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody"}]},
    {"name": "Player", "tag": "Player", "transform": {"position": [0, 0.92, 0]},
     "components": [
       {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": "Y"},
       {"type": "CharacterBody"}
     ]}
  ]
})";

// The volume carries three relays: two react to the tag "Player" and set Open to true on entry and
// false on exit, and one without a tag sets Touched for whatever enters. The crate and the player
// enter one after the other, which tells the filtered relays from the unfiltered one.
TEST_F(PhysicsSceneTest, RelaysOnATriggerVolumeCallTheirTargetsForTheTagTheyWatch) {
  // The scene also names Animator and SceneEventRelay, which the fixture's own registration of
  // physics types is not relied on to cover.
  registerAnimationComponents();
  registerEventComponents();
  write("scenes/0_Doorway.json", kDoorway);
  Engine engine;
  const auto physics = installPhysics(engine);
  installAnimationSystems(engine);
  JsonSceneSource source(root_);
  engine.scenes().setSource(&source);
  engine.scenes().loadScene(0);
  engine.frame(0.02);
  ASSERT_EQ(engine.scenes().activeScene().name(), "Doorway");
  Scene& scene = engine.scenes().activeScene();
  Animator& door = *scene.findByPath("/Door")->getComponent<Animator>();
  // Advances this test's own engine by fixed steps of 0.02 s.
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      engine.frame(0.02);
    }
  };

  frames(60);  // the crate has fallen into the volume
  // Half the crate's height of 0.5: it lies on the floor, inside the volume that spans y = 0 to 2.
  // The fall from y = 3 takes about 0.75 s of the 1.2 s given.
  EXPECT_NEAR(scene.findByPath("/Crate")->transform().position().y, 0.25f, 0.05f);
  EXPECT_TRUE(door.getBool("Touched"));
  // The crate has no tag, so the relays that watch for "Player" stayed silent.
  EXPECT_FALSE(door.getBool("Open"));
  // Cleared by hand so that the next check proves the player's entry set it again.
  door.resetTrigger("Touched");

  auto* player = scene.findByPath("/Player")->getComponent<CharacterBody>();
  player->setMoveVelocity({0, 0, 3});
  // 1 s at 3 m/s puts the player at z = 3, the middle of the volume. The crate lies at x = 0.75 to
  // 1.25, out of the way of a capsule of radius 0.4 walking along x = 0.
  frames(50);  // in the volume
  EXPECT_TRUE(door.getBool("Open"));
  EXPECT_TRUE(door.getBool("Touched"));
  // The move velocity is still set, so the player walks on. The volume ends at z = 3.5, and the
  // capsule has left it once its center is past 3.9.
  frames(25);  // out again
  EXPECT_GT(player->transform().position().z, 3.9f);
  EXPECT_FALSE(door.getBool("Open"));
  // Neither the load nor the relayed calls may have logged anything above Info level.
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine::physics
