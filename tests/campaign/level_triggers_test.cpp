/*
 * Drives the campaign's small scene components by hand and checks what they switch, turn or draw.
 * The trigger tests pass a tagged collider straight to OnTriggerEnter and read the result at once,
 * with no physics step between. The prop test relies on activation alone, the watcher test lets
 * time run on a baked nav mesh, and the fade test reads the vertices added to the shared GL draw
 * list. Each test assigns a component's references before it sets off the behaviour that uses
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "campaign/disable_wall.h"
#include "campaign/enable_doctor.h"
#include "campaign/enable_girl_sccript.h"
#include "campaign/follow_vorel.h"
#include "campaign/screen_fade_control.h"
#include "campaign/test_it.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/immediate.h"
#include "platform/engine/graphics/material.h"
#include "platform/nav/nav_test_support.h"
#include "platform/physics/box_collider.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class LevelTriggersTest : public engine::NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    start();
  }
  // The object is already off when an inactive one is returned, so components added to it
  // afterwards wait for the test to switch it on.
  GameObject& object(const std::string& name, bool active = true) {
    GameObject& o = scene().createRoot(name);
    o.setActive(active);
    return o;
  }
  // A collider of an object tagged `tag`, as the trigger sees it enter.
  engine::Component& visitor(const std::string& tag) {
    // Each call makes a new body, so visitor("Player") twice gives two objects named "PlayerBody",
    // both tagged "Player".
    GameObject& o = object(tag + "Body");
    o.setTag(tag);
    return o.addComponent<engine::physics::BoxCollider>();
  }
};

TEST_F(LevelTriggersTest, TheCharacterTimelineStartsOnceForThePlayerOnly) {
  GameObject& timeline = object("GirlTimeLine", false);
  GameObject& idle = object("Girlidle");
  auto& trigger = object("Trigger").addComponent<EnableGirlSccript>();
  trigger.GirlTimeLine = &timeline;
  trigger.Girlidle = &idle;
  trigger.OnTriggerEnter(visitor("Enemy"));
  EXPECT_FALSE(timeline.activeSelf());
  // The visitor's tag is logged even when the trigger ignores the visitor.
  EXPECT_TRUE(engine::Log::contains("Enemy"));
  trigger.OnTriggerEnter(visitor("Player"));
  EXPECT_TRUE(timeline.activeSelf());
  EXPECT_FALSE(idle.activeSelf());
  // Both switches are put back by hand so that a second start would show: it would turn the
  // timeline on and the idle figure off again.
  timeline.setActive(false);
  idle.setActive(true);
  trigger.OnTriggerEnter(visitor("Player"));  // a second walk-in starts nothing
  EXPECT_FALSE(timeline.activeSelf());
  EXPECT_TRUE(idle.activeSelf());
  EXPECT_EQ(engine::Log::count("Player"), 2u);
}

TEST_F(LevelTriggersTest, TheNextMissionMarkerAppearsOnEveryEntryOfThePlayer) {
  GameObject& marker = object("NextMission", false);
  GameObject& hidden = object("Mfps1");
  auto& trigger = object("Trigger").addComponent<TestIt>();
  trigger.NextMissionLocation = &marker;
  trigger.Mfps1 = &hidden;
  trigger.OnTriggerEnter(visitor("Untagged"));
  EXPECT_FALSE(marker.activeSelf());
  trigger.OnTriggerEnter(visitor("Player"));
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_FALSE(hidden.activeSelf());
  // Hiding the marker again tells this trigger from the once-only one above: here the next entry
  // must bring it back.
  marker.setActive(false);
  trigger.OnTriggerEnter(visitor("Player"));
  EXPECT_TRUE(marker.activeSelf());
}

TEST_F(LevelTriggersTest, SwitchedOnPropsSwitchACharacterOnAndAWallOff) {
  GameObject& doctor = object("Doc", false);
  GameObject& gate = object("Gate");
  // The beat stays off until both components have their references, because switching it on is
  // what sets them off. The checks follow with no frame run between.
  GameObject& beat = object("Beat", false);
  beat.addComponent<enableDoctor>().Doc = &doctor;
  beat.addComponent<disableWall>().Gate = &gate;
  beat.setActive(true);
  EXPECT_TRUE(doctor.activeSelf());
  EXPECT_FALSE(gate.activeSelf());
}

TEST_F(LevelTriggersTest, TheWatchingCharacterHoldsItsSpotAndFacesThePlayer) {
  ground();
  bake();
  GameObject& player = object("Player");
  player.transform().setPosition({6, 0, 0});
  engine::NavMeshAgent& agent = agentAt({0, 0, 0}, "Vorel");
  agent.setSpeed(6);
  // The order lies about 11.3 units away. At speed 6 the agent could cover that in the two seconds
  // run below, so it holds its spot only if the watcher stops it from obeying.
  agent.setDestination({-8, 0, -8});  // an order left over from elsewhere
  auto& watcher = agent.gameObject().addComponent<FollowVorel>();
  watcher.Theplayer = &player;
  const Vector3 start = agent.transform().position();
  run(1);
  // The player moves from the +x side to the +z side. A watcher that turned only once would still
  // have forward.x near 1; one that keeps turning ends near (0, 0, 1).
  player.transform().setPosition({0, 0, 6});
  run(1);
  EXPECT_LT(flatDistance(agent.transform().position(), start), 0.05f);
  const Vector3 forward = agent.transform().forward();
  EXPECT_NEAR(forward.z, 1, 0.05f);
  EXPECT_NEAR(forward.x, 0, 0.05f);
}

TEST_F(LevelTriggersTest, TheFadeCoversTheScreenWithTheMaterialColour) {
  GameObject& eye = object("Eye");
  eye.addComponent<engine::Camera>();
  auto& fade = eye.addComponent<ScreenFadeControl>();
  run(engine::kFrame);
  // The frame above may have left vertices in the list, so only those from this index on belong to
  // the fade.
  const std::size_t before = engine::GL::drawList().vertices().size();
  fade.fadeMaterial =
      std::make_shared<engine::Material>("Fade", engine::Color(0.2f, 0.3f, 0.4f, 0.5f));
  fade.OnPostRender();
  const auto vertices = engine::GL::drawList().vertices();
  ASSERT_EQ(vertices.size(), before + 6);  // one quad, as two triangles
  // The bounds start inverted, so vertices at the screen's edges must pull each minimum down to 0
  // and each maximum up to 1.
  float minX = 1;
  float maxX = 0;
  float minY = 1;
  float maxY = 0;
  for (std::size_t i = before; i < vertices.size(); ++i) {
    EXPECT_EQ(vertices[i].color.a, 0.5f);
    EXPECT_EQ(vertices[i].position.z, -12);
    minX = std::min(minX, vertices[i].position.x);
    maxX = std::max(maxX, vertices[i].position.x);
    minY = std::min(minY, vertices[i].position.y);
    maxY = std::max(maxY, vertices[i].position.y);
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 1);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 1);
  // Without the camera's projection the corners from 0 to 1 span the screen wherever the camera
  // stands.
  EXPECT_FALSE(engine::GL::drawList().batches().back().cameraProjection);
}

}  // namespace
}  // namespace game
