#include "platform/terrain/terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/register_graphics.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/terrain/register_terrain.h"
#include "platform/terrain/terrain_collider.h"
#include "support/case_name.h"
#include "support/data_folder_fixture.h"

namespace engine::terrain {
namespace {

constexpr double kStep = 0.02;

// A rolling 120 x 80 m ground moved off the origin, with a hill, a valley, a turned yard and a
// round plot, loaded from a scene file with a physics world.
constexpr const char* kGroundScene = R"({"name": "Ground", "objects": [
  {"name": "Ground", "transform": {"position": [10, -2, 5]}, "components": [
    {"type": "Terrain", "size": [120, 80], "cellSize": 1.5, "seed": 11, "amplitude": 4,
     "noiseScale": 25,
     "hills": [{"center": [30, 10], "radius": 20, "height": 12},
               {"center": [-30, -15], "radius": 12, "height": -5}],
     "flats": [{"center": [-5, 5], "size": [16, 10], "angle": 30, "height": 2, "blend": 6},
               {"center": [-40, 25], "radius": 6, "height": -1, "color": "#A08060"}],
     "bands": [{"color": "#8C8378", "minSlope": 30}, {"color": "#7A8C45"}]},
    {"type": "TerrainCollider"}]}]})";

class TerrainTest : public support::DataFolderFixture {
 protected:
  TerrainTest() : support::DataFolderFixture("scenes") {}

  void SetUp() override {
    registerGraphicsComponents();
    physics::registerPhysicsComponents();
    registerTerrainComponents();
  }

  bool load(const std::string& scene) {
    write("0_Ground", scene);
    // The source lists the scene files when it is made.
    source_ = std::make_unique<JsonSceneSource>(folder_);
    engine_.scenes().setSource(source_.get());
    engine_.scenes().loadScene(0);
    engine_.frame(kStep);
    return engine_.scenes().activeScene().name() == "Ground";
  }

  Terrain& terrain() {
    return *engine_.scenes().activeScene().findByPath("/Ground")->getComponent<Terrain>();
  }

  // Where a ray straight down meets the ground at a world (x, z).
  float castDown(float x, float z) {
    const auto hit = world_.raycast({x, 100, z}, Vector3::down(), 500);
    EXPECT_TRUE(hit.has_value()) << x << ", " << z;
    return hit ? hit->point.y : NAN;
  }

  physics::PhysicsWorld world_{engine_};
  std::unique_ptr<JsonSceneSource> source_;
};

TEST_F(TerrainTest, TheColliderMeetsTheDrawnSurfaceEverywhere) {
  ASSERT_TRUE(load(kGroundScene));
  Terrain& ground = terrain();
  const TerrainGrid& grid = ground.grid();
  // Grid corners, cell edges, cell middles either side of the diagonal, the hill, the edge.
  const std::vector<Vector2> local = {
      {0, 0},        {0.75f, 0.3f}, {0.3f, 1.2f}, {-59.9f, -39.9f}, {59.9f, 39.9f}, {30, 10},
      {31.1f, 9.4f}, {-30, -15},    {-5, 5},      {17.3f, -22.6f},  {-44.2f, 31.7f}};
  for (const Vector2 p : local) {
    const float drawn = grid.heightAt(p.x, p.y) - 2;
    EXPECT_NEAR(castDown(p.x + 10, p.y + 5), drawn, 1e-3f) << p.x << ", " << p.y;
    EXPECT_NEAR(ground.heightAt({p.x + 10, 50, p.y + 5}), drawn, 1e-4f) << p.x << ", " << p.y;
  }
  // Every drawn vertex lies on the collider.
  for (std::size_t i = 0; i < grid.positions().size(); i += 97) {
    const Vector3 v = grid.positions()[i];
    if (std::abs(v.x) < 59 && std::abs(v.z) < 39) {
      EXPECT_NEAR(castDown(v.x + 10, v.z + 5), v.y - 2, 1e-3f) << v.x << ", " << v.z;
    }
  }
  // A sphere cast (the camera's pull-in) stops where the sphere first touches the ground: on
  // flat ground, its radius above it.
  const auto ball = world_.sphereCast({5, 50, 10}, 0.5f, Vector3::down(), 100);
  ASSERT_TRUE(ball.has_value());
  EXPECT_NEAR(50 - ball->distance - 0.5f, castDown(5, 10), 0.02f);
  // From below, the ground lets a ray out, as every mesh does.
  EXPECT_FALSE(world_.raycast({12, -50, 7}, Vector3::up(), 100).has_value());
  EXPECT_GT(grid.heightAt(30, 10), grid.heightAt(0, 10) + 6);
  EXPECT_LT(grid.heightAt(-30, -15), grid.heightAt(-30, 15) - 2);
}

TEST_F(TerrainTest, FlatAreasAreLevelAndBlendWithoutAStep) {
  ASSERT_TRUE(load(kGroundScene));
  const TerrainGrid& grid = terrain().grid();
  // Inside the turned yard (16 x 10 at 30 degrees) and the round plot, a cell's diagonal in from
  // the rim, where every corner of the cell is inside.
  const float c = std::cos(30 * 3.14159265f / 180);
  const float s = std::sin(30 * 3.14159265f / 180);
  for (float u = -5.6f; u <= 5.6f; u += 0.7f) {
    for (float v = -2.8f; v <= 2.8f; v += 0.7f) {
      // From the yard's axes back to the terrain's.
      const float x = -5 + u * c + v * s;
      const float z = 5 - u * s + v * c;
      ASSERT_NEAR(grid.heightAt(x, z), 2, 1e-4f) << u << ", " << v;
      ASSERT_NEAR(castDown(x + 10, z + 5), 0, 1e-3f) << u << ", " << v;
    }
  }
  for (float a = 0; a < 6.28f; a += 0.4f) {
    for (const float r : {0.0f, 2.0f, 3.8f}) {
      ASSERT_NEAR(grid.heightAt(-40 + r * std::cos(a), 25 + r * std::sin(a)), -1, 1e-4f);
    }
  }
  // Out across the yard's blend the ground rises or falls smoothly to its own shape.
  float previous = grid.heightAt(-5, 5);
  for (float d = 0.25f; d < 20; d += 0.25f) {
    const float h = grid.heightAt(-5 - d * s, 5 + d * c);
    EXPECT_LT(std::abs(h - previous), 0.5f) << d;
    previous = h;
  }
  // The plot is painted in its own colour, the steep hillside in rock.
  const std::size_t columns = static_cast<std::size_t>(grid.cellsX() + 1);
  auto colorNear = [&](float x, float z) {
    const auto i = static_cast<std::size_t>(
        std::lround((x + 60) / (120.0f / static_cast<float>(grid.cellsX()))));
    const auto j = static_cast<std::size_t>(
        std::lround((z + 40) / (80.0f / static_cast<float>(grid.cellsZ()))));
    return grid.colors()[j * columns + i];
  };
  EXPECT_NEAR(colorNear(-40, 25).r, 0xA0 / 255.0f, 0.05f);
  EXPECT_GT(colorNear(-40, 25).r, colorNear(-40, 25).g);
  EXPECT_NEAR(colorNear(20, 10).r, 0x8C / 255.0f, 0.05f);
}

TEST_F(TerrainTest, ACharacterStandsOnTheSlopeAndWalksUpIt) {
  ASSERT_TRUE(load(R"({"name": "Ground", "objects": [
    {"name": "Ground", "components": [
      {"type": "Terrain", "size": [80, 80], "cellSize": 1,
       "hills": [{"center": [0, 0], "radius": 30, "height": 10}]},
      {"type": "TerrainCollider"}]}]})"));
  Terrain& ground = terrain();
  // Halfway up the hill the slope is about 27 degrees.
  const float startX = 15;
  GameObject& player = engine_.scenes().activeScene().createRoot("Player");
  player.transform().setPosition({startX, ground.heightAt({startX, 0, 0}) + 1.2f, 0});
  auto& capsule = player.addComponent<physics::CapsuleCollider>();
  capsule.setRadius(0.4f);
  capsule.setHeight(1.8f);
  auto& body = player.addComponent<physics::CharacterBody>();
  for (int i = 0; i < 100; ++i) {
    engine_.frame(kStep);
  }
  const Vector3 standing = player.transform().position();
  EXPECT_TRUE(body.isGrounded());
  EXPECT_NEAR(standing.x, startX, 0.05f);
  EXPECT_NEAR(standing.y - 0.9f, ground.heightAt(standing), 0.1f);

  body.setMoveVelocity({-3, 0, 0});
  for (int i = 0; i < 100; ++i) {
    engine_.frame(kStep);
  }
  const Vector3 climbed = player.transform().position();
  EXPECT_LT(climbed.x, startX - 5);
  EXPECT_GT(climbed.y, standing.y + 2);
  EXPECT_NEAR(climbed.y - 0.9f, ground.heightAt(climbed), 0.15f);
  EXPECT_TRUE(body.isGrounded());
}

TEST_F(TerrainTest, RebuildReshapesTheCollider) {
  ASSERT_TRUE(load(kGroundScene));
  Terrain& ground = terrain();
  const std::uint64_t before = ground.serial();
  const float yard = castDown(5, 10);
  ground.flats[0].height = 5;
  ground.Rebuild();
  EXPECT_NE(ground.serial(), before);
  EXPECT_NEAR(castDown(5, 10), yard + 3, 1e-3f);
}

// Two places on grids of one size: a low hill and a high one. A level ray at 10 m passes over
// the low hill and meets the high one; it would pass over both if the high grid were given the
// low one's ray bounds.
TEST_F(TerrainTest, EachGridGetsItsOwnRayBoundsAcrossLoads) {
  auto hillScene = [](int height) {
    return R"({"name": "Ground", "objects": [{"name": "Ground", "components": [
      {"type": "Terrain", "size": [64, 64], "cellSize": 1,
       "hills": [{"center": [0, 0], "radius": 14, "height": )" +
           std::to_string(height) + R"(}]}, {"type": "TerrainCollider"}]}]})";
  };
  auto levelHit = [&] { return world_.raycast({-40, 10, 0.3f}, Vector3::right(), 80); };
  struct Visit {
    int height;
    bool hits;
  };
  std::optional<float> highHit;
  for (const Visit visit : {Visit{6, false}, Visit{18, true}, Visit{6, false}, Visit{18, true}}) {
    ASSERT_TRUE(load(hillScene(visit.height))) << visit.height;
    const auto hit = levelHit();
    ASSERT_EQ(hit.has_value(), visit.hits) << visit.height;
    if (hit) {
      EXPECT_NEAR(terrain().heightAt(hit->point), 10, 1e-3f);
      if (highHit) {
        EXPECT_EQ(hit->distance, *highHit) << "the high hill loaded again";
      }
      highHit = hit->distance;
    }
  }
}

struct BadTerrain {
  const char* name;
  const char* components;
  const char* message;
};

class TerrainFileTest : public TerrainTest, public ::testing::WithParamInterface<BadTerrain> {};

TEST_P(TerrainFileTest, ABadFieldStopsTheLoadWithOneMessage) {
  Log::clear();
  EXPECT_FALSE(
      load(std::string(R"({"name": "Ground", "objects": [{"name": "Ground", "components": [)") +
           GetParam().components + "]}]}"));
  bool found = false;
  for (const LogLine& line : Log::lines()) {
    found = found || line.text.find(GetParam().message) != std::string::npos;
  }
  EXPECT_TRUE(found) << GetParam().message;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TerrainFileTest,
    ::testing::Values(
        BadTerrain{"UnknownHillKey",
                   R"({"type": "Terrain", "hills": [{"center": [0, 0], "radus": 4}]})",
                   "object /Ground: Terrain.hills[0]: unknown key \"radus\""},
        BadTerrain{"FlatHeightText", R"({"type": "Terrain", "flats": [{"height": "high"}]})",
                   "Terrain.flats[0].height: expected a number, found the string"},
        BadTerrain{"BandNotAnObject", R"({"type": "Terrain", "bands": [3]})",
                   "Terrain.bands[0]: expected an object with any of"},
        BadTerrain{"FractionalSeed", R"({"type": "Terrain", "seed": 1.5})",
                   "Terrain.seed: expected an integer"}),
    support::CaseName());

TEST_F(TerrainTest, AColliderWithoutATerrainSaysSoAndStaysOut) {
  Log::clear();
  ASSERT_TRUE(load(R"({"name": "Ground", "objects": [
    {"name": "Ground", "components": [{"type": "TerrainCollider"}]}]})"));
  bool said = false;
  for (const LogLine& line : Log::lines()) {
    said = said || line.text.find("TerrainCollider without a Terrain") != std::string::npos;
  }
  EXPECT_TRUE(said);
  EXPECT_FALSE(world_.raycast({0, 100, 0}, Vector3::down(), 500).has_value());
}

}  // namespace
}  // namespace engine::terrain
