/*
 * Starts a real game host on a temporary data folder whose one scene is the prop gallery, then
 * examines that scene through the engine's own services. The fixture prepares the folder, boots
 * the host and runs one frame before a test body starts, so the scene, physics world and
 * navigation mesh are there to query. Ray casts check where props are solid and where they are
 * open, path queries check that rooms and the bridge can be walked, and a script destroys two
 * props to check what is left. Host, log, physics and navigation are reached partly through
 * globals, so one host lives at a time.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics_world.h"
#include "platform/terrain/terrain.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

fs::path sourceDir() {
  // The build has to define COMMANDO_SOURCE_DIR as a string holding the root of the source tree.
  return fs::path(COMMANDO_SOURCE_DIR);
}

// The shipped data folder with one scene: tests/app/fixtures/gallery, every prop prefab standing
// on a terrain, with its front (doors, openings) facing -z.
class PropGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the host is built, so that a cache folder looked up through this variable during
    // start-up lies in the temporary folder. The last argument 1 replaces a value already in the
    // environment.
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDir() / "data")) {
      if (entry.path().filename() != "scenes") {
        // Every entry of the real data folder except "scenes" is linked, so the props under test
        // are the shipped ones. Linking "scenes" as well would make the copy below write into the
        // source tree.
        fs::create_directory_symlink(entry.path(), data_ / entry.path().filename());
      }
    }
    fs::create_directories(data_ / "scenes");
    // The gallery becomes the whole scene list; its file name starts with 0, and the tests rely on
    // it being the active scene after start-up.
    fs::copy_file(sourceDir() / "tests/app/fixtures/gallery/0_Gallery.json",
                  data_ / "scenes/0_Gallery.json");
    HostOptions options;
    options.dataDir = data_.path();
    options.saveDir = save_.path();
    host_ = std::make_unique<GameHost>(options);
    engine::Log::setEcho(false);
    // One frame runs before any test looks at the scene.
    host_->frame();
  }
  void TearDown() override {
    // The host goes first, while the cache variable and the temporary folders it was started with
    // still exist.
    host_.reset();
    unsetenv("XDG_CACHE_HOME");
  }

  engine::GameObject* find(const std::string& path) {
    return host_->scenes().activeScene().findByPath(path);
  }

  // On failure both streams are shown: the runner's error first, then whatever the script had
  // dumped.
  void run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(*host_, out, err);
    EXPECT_EQ(runner.run(script), ScriptRunner::kPassed) << err.str() << out.str();
  }

  support::TempDir data_{"data"};
  support::TempDir save_;
  support::TempDir cache_;
  // Declared after the temporary folders, so it is also destroyed before them if TearDown has not
  // released it.
  std::unique_ptr<GameHost> host_;
};

TEST_F(PropGalleryTest, EveryPropLoadsCleanlyAndFeedsTheNavigationMesh) {
  ASSERT_EQ(host_->scenes().activeScene().name(), "Gallery");
  // Loading and the first frame are over by now, so a warning or error logged for any prefab fails
  // here with its own text.
  for (const engine::LogLine& line : engine::Log::lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  }
  std::set<std::string> placed;
  for (const auto& child : find("/Props")->children()) {
    // Only direct children of /Props count, and they must bear the prefab's file name without its
    // extension: a prefab file PropVan needs a child named PropVan. A new Prop prefab therefore
    // fails this test until it is added to the gallery scene.
    placed.insert(child->name());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(sourceDir() / "data/prefabs")) {
    const std::string name = entry.path().stem().string();
    if (name.starts_with("Prop")) {
      EXPECT_TRUE(placed.contains(name)) << name << " is missing from the gallery";
    }
  }
  ASSERT_NE(engine::NavSystem::current()->mesh(), nullptr);
}

struct Shot {
  const char* name;
  // A world position; the direction below need not have unit length, because the test normalizes
  // it.
  engine::Vector3 from;
  engine::Vector3 direction;
  // The first object hit, by path; empty when the ray passes everything but the ground.
  const char* hits;
  // Measured from the start point along the normalized direction; not looked at when no object is
  // named.
  float distance;
};

// Joins the gallery fixture to a Shot parameter, so every shot is fired in a newly started host.
class PropShotTest : public PropGalleryTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(PropShotTest, ShotsMeetTheSolidPartsAndPassTheOpenings) {
  const Shot& shot = GetParam();
  // With a unit direction the hit distance and the range of 60 are both in world units.
  // Unnormalized, {0, -0.1, 1} would be about 1.005 long.
  const auto hit =
      engine::physics::PhysicsWorld::current().raycast(shot.from, shot.direction.normalized(), 60);
  ASSERT_TRUE(hit.has_value());
  const std::string path = hit->transform->gameObject().path();
  // An opening is proved by reaching the ground behind it, so these rays must slope downwards: a
  // level ray that met nothing would already have failed the has_value check. ThroughTheGate
  // starts at height 1 and drops 0.1 per unit of z, which brings it to height 0 after 10 units,
  // well within range.
  if (std::string(shot.hits).empty()) {
    EXPECT_EQ(path, "/Ground");
    return;
  }
  EXPECT_EQ(path, shot.hits);
  EXPECT_NEAR(hit->distance, shot.distance, 0.05f);
}

// Positions follow from the gallery layout, so moving a prop in the scene changes them. The
// distances give the surface hit: ThroughTheDoor starts at z = 8 and travels 10.3 to the back wall
// at z = 18.3, while BesideTheDoor stops after 5.5 at the front wall, z = 13.5. OntoTheRoof falls
// from height 10 by 6.65, so the roof lies at 3.35.
INSTANTIATE_TEST_SUITE_P(
    Props, PropShotTest,
    ::testing::Values(
        // Through the door of the one-room building to its back wall's inner face.
        Shot{"ThroughTheDoor", {-22, 1.2f, 8}, {0, 0, 1}, "/Props/PropBuilding/Back3", 10.3f},
        Shot{"BesideTheDoor", {-20, 1.2f, 8}, {0, 0, 1}, "/Props/PropBuilding/Front2", 5.5f},
        // In at one side window and out at the other, then in at the next building's window and
        // against its inner wall.
        Shot{"ThroughThreeWindows",
             {-30, 1.65f, 16},
             {1, 0, 0},
             "/Props/PropBuildingTwoRoom/Partition00",
             20.4f},
        Shot{"OntoTheRoof", {-22, 10, 16}, {0, -1, 0}, "/Props/PropBuilding/Roof", 6.65f},
        Shot{"IntoTheSecondBuilding",
             {-12.5f, 0.8f, 8},
             {0, 0, 1},
             "/Props/PropBuildingTwoRoom/Back1",
             10.3f},
        Shot{"ThroughTheGate", {-18, 1, 3}, {0, -0.1f, 1}, "", 0},
        Shot{"AgainstTheWoodFence", {-22, 0.8f, 0}, {0, 0, 1}, "/Props/PropFenceWood", 5.93f},
        Shot{"OverTheSandbags", {-9, 1.5f, 9}, {0, -0.15f, -1}, "", 0},
        Shot{"IntoTheSandbags", {-9, 0.5f, 0}, {0, 0, 1}, "/Props/PropSandbags", 5.725f},
        Shot{"OntoTheCrateStack",
             {1, 10, 6},
             {0, -1, 0},
             "/Props/PropCrateStack/CrateTop/Box",
             7.6f},
        Shot{"ThroughTheBush", {-4, 0.5f, -8}, {0, -0.05f, 1}, "", 0},
        Shot{"IntoTheVan", {16, 1, 2}, {0, 0, 1}, "/Props/PropVan/Body", 2.95f},
        Shot{"UnderTheWatchtower", {14, 2, 8}, {0, -0.1f, 1}, "", 0}),
    support::CaseName());

TEST_F(PropGalleryTest, SoldiersCanWalkIntoEveryRoom) {
  const engine::NavMesh* mesh = engine::NavSystem::current()->mesh();
  ASSERT_NE(mesh, nullptr);
  struct Room {
    engine::Vector3 outside, inside;
  };
  // The one-room building, and both rooms of the other (the second through the inner door).
  for (const Room& room : {Room{{-22, 0, 8}, {-22, 0.15f, 16}}, Room{{-10, 0, 8}, {-13, 0.15f, 16}},
                           Room{{-10, 0, 8}, {-7, 0.15f, 17}}}) {
    engine::NavMeshPath path;
    ASSERT_TRUE(mesh->calculatePath(room.outside, room.inside, path));
    // A path object alone does not prove arrival, so the status must be Complete and the last
    // corner must lie in the room.
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
    ASSERT_FALSE(path.corners.empty());
    const engine::Vector3 end = path.corners.back();
    // Compares x and z and ignores height. An end at (-22.2, 16.1) for the target (-22, 16) is
    // about 0.22 away and passes.
    EXPECT_LT(std::hypot(end.x - room.inside.x, end.z - room.inside.z), 0.3f);
  }
}

TEST_F(PropGalleryTest, SoldiersCrossTheRiverOnTheBridge) {
  const engine::NavMesh* mesh = engine::NavSystem::current()->mesh();
  ASSERT_NE(mesh, nullptr);
  auto* ground = find("/Ground")->getComponent<engine::terrain::Terrain>();
  // Both ends take their height from the terrain, one on each side of the water. At x = 6 they are
  // outside the bridge's width, so a valid path has to turn aside to reach the deck.
  const engine::Vector3 from{6, ground->heightAt({6, 0, -30}), -30};
  const engine::Vector3 to{6, ground->heightAt({6, 0, -68}), -68};
  engine::NavMeshPath path;
  ASSERT_TRUE(mesh->calculatePath(from, to, path));
  EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
  // Over the water (z from -57 to -43) the way is the bridge's deck, 4 m wide at x = 0.
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const engine::Vector3 a = path.corners[i - 1];
    const engine::Vector3 b = path.corners[i];
    // Corners alone would miss a straight leg over the water. A leg from z = -40 to z = -60 has no
    // corner in the band, but steps of 0.05 sample it at every unit of z.
    for (float t = 0; t <= 1; t += 0.05f) {
      const engine::Vector3 p = engine::Vector3::LerpUnclamped(a, b, t);
      if (p.z > -57 && p.z < -43) {
        EXPECT_LT(std::abs(p.x), 2) << p.z;
        // Being within the deck's width is not enough: the height shows that the path runs on the
        // bridge and not along the river bed beneath it.
        EXPECT_GT(p.y, 1) << p.z;
      }
    }
  }
}

TEST_F(PropGalleryTest, TheVanBlowsAndLeavesItsWreck) {
  // Frames run between the damage and the checks, so effects that need an update have time to
  // appear. Both props must show their Fire and hide their Model; the van must also show its
  // Wreck.
  run("call /Props/PropVan/Body ExplosiveProp.applyDamage 500\n"
      "frames 2\n"
      "expect-active /Props/PropVan/Fire true\n"
      "expect-active /Props/PropVan/Wreck true\n"
      "expect-active /Props/PropVan/Body/Model false\n"
      "call /Props/PropExplosiveBarrel ExplosiveProp.applyDamage 30\n"
      "frames 2\n"
      "expect-active /Props/PropExplosiveBarrel/Fire true\n"
      "expect-active /Props/PropExplosiveBarrel/Model false\n");
  // The wreck is solid where the van was.
  const auto hit = engine::physics::PhysicsWorld::current().raycast({16, 1, 2}, {0, 0, 1}, 60);
  // This is the ray of the IntoTheVan shot, which meets /Props/PropVan/Body while the van is
  // whole. Now it has to meet the wreck's shell instead.
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->transform->gameObject().path(), "/Props/PropVan/Wreck/Shell");
}

}  // namespace
}  // namespace app
