/*
 * Tests the bot's two senses in small hand-built scenes: hearing, which turns playing audio
 * sources into a remembered direction and place, and marker spotting, which turns a visible yellow
 * beam into a goal. The tests place objects, let the sense sample the world once per listen() or
 * look(), and then ask what it remembers. Time is passed to the hearing as a plain number, so
 * memory can be aged without running frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/autoplay/hearing.h"
#include "app/autoplay/marker_spotter.h"
#include "platform/engine/animation/animation_system.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/log.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/ui_screen.h"

namespace app::autoplay {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The samples are all zero, so a shot has to be noticed from its source playing and not from the
// loudness of its data.
std::shared_ptr<const engine::AudioClip> shot() {
  return engine::AudioClip::create("shot", 1000, 1, std::vector<float>(200));
}

// An empty world with the player at the origin, looking north (+z).
class SensesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::installAnimationSystems(engine_);
    engine::UiScreen::setSize(1280, 720);
    camera_ = &player_.addChild("Camera").addComponent<engine::Camera>();
    camera_->transform().setPosition({0, 1.6f, 0});
  }

  // Adds a new source on each call and moves the whole object to `at`. The blend of 1 makes the
  // sound fully positional, and 80 is the reach that the far shot below has to exceed.
  engine::AudioSource& soundAt(engine::GameObject& object, engine::Vector3 at) {
    object.transform().setPosition(at);
    auto& source = object.addComponent<engine::AudioSource>();
    source.setSpatialBlend(1);
    source.setMaxDistance(80);
    return source;
  }

  // The order of these members matters: the scene is made from the engine and the player from the
  // scene, all before SetUp() adds the camera.
  engine::Engine engine_;
  engine::Scene& scene_ = engine_.scenes().replaceWithEmpty("senses");
  engine::GameObject& player_ = scene_.createRoot("Player");
  engine::Camera* camera_ = nullptr;
};

TEST_F(SensesTest, AShotIsHeardFromItsSideOnceAndTheOwnGunNever) {
  Hearing hearing;
  engine::GameObject& enemy = scene_.createRoot("Enemy");
  engine::AudioSource& gun = soundAt(enemy, {20, 0, 0});
  gun.PlayOneShot(shot(), 0.8f);
  hearing.listen({0, 1.6f, 0}, player_, 1);
  const auto heard = hearing.recent(1, 5);
  ASSERT_TRUE(heard.has_value());
  // The source is 20 to the side and 1.6 below the ear, so even a direction that keeps the height
  // has x = 20 / 20.06, about 0.997. The place is held only to a range, which leaves room for an
  // estimate of the distance.
  EXPECT_GT(heard->direction.x, 0.99f);
  EXPECT_GT(heard->place.x, 10);
  EXPECT_LT(heard->place.x, 61);

  // The same shot sounding on is not a new one; the memory fades.
  hearing.forget();
  // The memory was cleared first because the shot heard at 1 would still count at 2 within the
  // window of 5, and would hide whether listen() took it for a new one.
  engine_.frame(kFrame);
  hearing.listen({0, 1.6f, 0}, player_, 2);
  EXPECT_FALSE(hearing.recent(2, 5).has_value());

  // The gun is a child of the player object handed to listen(), which is what marks its sound as
  // the player's own.
  engine::AudioSource& own = soundAt(player_.addChild("Gun"), {0, 1, 0.5f});
  own.PlayOneShot(shot());
  hearing.listen({0, 1.6f, 0}, player_, 3);
  EXPECT_FALSE(hearing.recent(3, 5).has_value());

  // Past its farthest reach a sound is silent.
  soundAt(scene_.createRoot("Far"), {0, 0, 120}).PlayOneShot(shot());
  hearing.listen({0, 1.6f, 0}, player_, 4);
  EXPECT_FALSE(hearing.recent(4, 5).has_value());

  // A second shot from a source already heard counts as new. Heard at 5, it has age 0 at time 5
  // and age 6 at time 11, past the window of 5.
  gun.PlayOneShot(shot(), 0.8f);
  hearing.listen({0, 1.6f, 0}, player_, 5);
  EXPECT_TRUE(hearing.recent(5, 5).has_value());
  EXPECT_FALSE(hearing.recent(11, 5).has_value());
}

TEST_F(SensesTest, OnlyAMarkersBeamInViewIsAGoalUntilReached) {
  const engine::Color markerYellow{0.95f, 0.82f, 0.29f, 0.44f};
  struct Case {
    const char* what;
    engine::Vector3 at;
    engine::Color color;
    engine::Vector3 scale;
    engine::PrimitiveType mesh;
    bool spotted;
  };
  // Each failing case departs from the first in what should rule it out: position, opacity, shape
  // or hue.
  const std::vector<Case> cases = {
      {"a beam ahead",
       {4, 0, 30},
       markerYellow,
       {0.35f, 3, 0.35f},
       engine::PrimitiveType::Cylinder,
       true},
      {"a beam behind",
       {0, 0, -30},
       markerYellow,
       {0.35f, 3, 0.35f},
       engine::PrimitiveType::Cylinder,
       false},
      {"an opaque yellow post",
       {4, 0, 30},
       {0.95f, 0.82f, 0.29f, 1},
       {0.35f, 3, 0.35f},
       engine::PrimitiveType::Cylinder,
       false},
      {"a yellow crate", {4, 0, 30}, markerYellow, {2, 2, 2}, engine::PrimitiveType::Cube, false},
      {"a green beam",
       {4, 0, 30},
       {0.3f, 0.9f, 0.3f, 0.44f},
       {0.35f, 3, 0.35f},
       engine::PrimitiveType::Cylinder,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This replaces the fixture's scene, so each case builds its own player and camera and leaves
    // player_ and camera_ alone.
    engine::Scene& scene = engine_.scenes().replaceWithEmpty(c.what);
    engine::GameObject& player = scene.createRoot("Player");
    engine::Camera& camera = player.addChild("Camera").addComponent<engine::Camera>();
    camera.transform().setPosition({0, 1.6f, 0});
    engine::GameObject& beam = scene.createRoot("Beam");
    // `at` is the foot of the beam. The cylinder's centre is raised by its vertical scale, 3 here,
    // and the goal is expected back at height 0.
    beam.transform().setPosition(c.at + engine::Vector3{0, c.scale.y, 0});
    beam.transform().setLocalScale(c.scale);
    auto& renderer = beam.addComponent<engine::MeshRenderer>();
    renderer.setMesh(c.mesh);
    renderer.setMaterial(std::make_shared<engine::Material>("light", c.color));

    MarkerSpotter spotter;
    spotter.look(camera, {0, 0, 0});
    ASSERT_EQ(spotter.goal().has_value(), c.spotted);
    if (c.spotted) {
      EXPECT_NEAR(spotter.goal()->x, c.at.x, 0.01f);
      EXPECT_NEAR(spotter.goal()->y, 0, 0.01f);
      EXPECT_NEAR(spotter.goal()->z, c.at.z, 0.01f);
      spotter.reached();
      spotter.look(camera, {0, 0, 0});
      EXPECT_FALSE(spotter.goal().has_value()) << "a marker once reached is done with";
    }
  }
}

// A level puts a marker out when its beat is over (the breach's beacon goes with the gate): the
// place is no goal any more, though the player never stood there.
TEST_F(SensesTest, AMarkerPutOutIsNoGoal) {
  engine::GameObject& beam = scene_.createRoot("Beam");
  beam.transform().setPosition({4, 3, 30});
  beam.transform().setLocalScale({0.35f, 3, 0.35f});
  auto& renderer = beam.addComponent<engine::MeshRenderer>();
  renderer.setMesh(engine::PrimitiveType::Cylinder);
  renderer.setMaterial(
      std::make_shared<engine::Material>("light", engine::Color{0.95f, 0.82f, 0.29f, 0.44f}));
  MarkerSpotter spotter;
  spotter.look(*camera_, {0, 0, 0});
  ASSERT_TRUE(spotter.goal().has_value());
  // The beam is now behind the camera, so the goal can only come from the first look. It must then
  // go when the beam is switched off, although the camera still faces away.
  camera_->transform().setRotation(engine::Quaternion::Euler(0, 180, 0));
  spotter.look(*camera_, {0, 0, 0});
  EXPECT_TRUE(spotter.goal().has_value()) << "a lit marker out of view is still the goal";
  beam.setActive(false);
  spotter.look(*camera_, {0, 0, 0});
  EXPECT_FALSE(spotter.goal().has_value());
}

}  // namespace
}  // namespace app::autoplay
