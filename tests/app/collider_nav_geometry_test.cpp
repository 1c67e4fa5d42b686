/*
 * Checks how a scene's colliders turn into navigation geometry, both by asking baked meshes for
 * paths and by comparing collected triangles with ones built by hand. The terrain fixtures install
 * navigation, register the collector as a provider, build a ground and then rebuild; only after
 * that do their tests query the mesh. The river fixture extends the hill one and also compares a
 * collector kept over several scenes with a fresh one. The yard fixture bakes nothing: its
 * constructor fills one hierarchy, and its tests compare collected geometry and the cache keys
 * made from it.
 */
#include "app/collider_nav_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/terrain/register_terrain.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"
#include "platform/terrain/water.h"
#include "support/temp_dir.h"

namespace app {
namespace {

// Adds up the corner to corner distances in the xz plane. Height is left out, so a straight
// crossing from x = -40 to x = 40 gives 80 whether or not it climbs. Fewer than two corners give
// 0.
float flatLength(const engine::NavMeshPath& path) {
  float length = 0;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    length += std::hypot(path.corners[i].x - path.corners[i - 1].x,
                         path.corners[i].z - path.corners[i - 1].z);
  }
  return length;
}

// A 100 x 60 m terrain with one round hill in the middle, fed to navigation by the static
// colliders, as the game's scenes are.
class TerrainNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::NavSettings settings;
    // What navigation caches goes to this test's own temporary folder, so no result can carry over
    // from another test or run.
    settings.cacheDir = cache_.path();
    nav_ = engine::installNavigation(engine_, settings);
    // hill() and river() call rebuild() later, and the provider must be in place by then for the
    // ground to reach the mesh.
    nav_->addGeometryProvider(collectColliderGeometry);
    engine_.scenes().replaceWithEmpty("Hills");
  }

  // Shapes the terrain before adding its collider and rebuilding, so the bake sees the finished
  // ground. The terrain is returned so that a test can compare the mesh with its heights.
  engine::terrain::Terrain& hill(float radius, float height) {
    engine::GameObject& ground = engine_.scenes().activeScene().createRoot("Ground");
    auto& terrain = ground.addComponent<engine::terrain::Terrain>();
    terrain.size = {100, 60};
    terrain.cellSize = 1;
    terrain.hills = {{{0, 0}, radius, height}};
    ground.addComponent<engine::terrain::TerrainCollider>();
    nav_->rebuild();
    return terrain;
  }

  // Members go in reverse order of declaration: navigation before the engine it was installed on,
  // and the cache folder last. Keep this order when adding members.
  support::TempDir cache_;
  engine::Engine engine_;
  std::unique_ptr<engine::NavSystem> nav_;
};

TEST_F(TerrainNavigationTest, APathGoesStraightOverAGentleHill) {
  // Rising 8 m over a radius of 25 m is an average slope of about 18 degrees.
  engine::terrain::Terrain& terrain = hill(25, 8);
  ASSERT_NE(nav_->mesh(), nullptr);
  engine::NavMeshPath path;
  ASSERT_TRUE(nav_->mesh()->calculatePath({-40, 0, 0}, {40, 0, 0}, path));
  EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
  // The straight line is 80 m long, so 1 m of slack is left for corners slightly off it. Walking
  // round a circle of 25 m radius would take about 96 m and fail.
  EXPECT_LT(flatLength(path), 81);
  // The top of the hill is on the mesh, at the ground's height.
  const auto top = nav_->mesh()->samplePosition({0, 8, 0}, 1);
  // Stops the test here when nothing was found, as the next line reads the value.
  ASSERT_TRUE(top.has_value());
  EXPECT_NEAR(top->y, terrain.heightAt({0, 0, 0}), 0.3f);
}

TEST_F(TerrainNavigationTest, APathGoesAroundAHillTooSteepToClimb) {
  // Rising 30 m over a radius of 12 m averages about 68 degrees.
  hill(12, 30);
  ASSERT_NE(nav_->mesh(), nullptr);
  engine::NavMeshPath path;
  ASSERT_TRUE(nav_->mesh()->calculatePath({-40, 0, 0}, {40, 0, 0}, path));
  EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
  // It keeps to the foot of the hill, where the slope eases below the agents' limit.
  EXPECT_GT(flatLength(path), 82);
  // The path may pass the hill on either side, so the largest sideways distance is taken without
  // its sign. Skirting a circle of 10 m radius between these end points takes about 82.5 m and one
  // of 12 m about 83.6 m, which is why the bounds of 82 and 10 go together.
  float widest = 0;
  for (const engine::Vector3& corner : path.corners) {
    widest = std::max(widest, std::abs(corner.z));
    EXPECT_LT(corner.y, 2);
  }
  EXPECT_GT(widest, 10);
}

// A river 12 m wide and 3 m deep, with banks gentle enough to walk, runs along x = 0 under water at
// -0.5; a ford 6 m wide, 0.4 m under the surface, crosses it at z = 20 when there is one.
class RiverNavigationTest : public TerrainNavigationTest,
                            public ::testing::WithParamInterface<bool> {
 protected:
  // Water at -0.5 over a bed at -3 is 2.5 m deep, against 0.4 m over the ford. That difference
  // decides which part of the river can be walked.
  void river(bool ford) {
    engine::GameObject& ground = engine_.scenes().activeScene().createRoot("Ground");
    auto& terrain = ground.addComponent<engine::terrain::Terrain>();
    terrain.size = {100, 60};
    terrain.cellSize = 1;
    // The bed is 200 long where the terrain is only 60, so it cuts the ground in two and leaves no
    // dry way round.
    terrain.flats = {{{0, 0}, {12, 200}, 0, 0, -3, 8, {}}};
    if (ford) {
      // The ford reaches from x = -10 to 10, past both edges of the bed at -6 and 6, and from z =
      // 17 to 23.
      terrain.flats.push_back({{0, 20}, {20, 6}, 0, 0, -0.9f, 2, {}});
    }
    ground.addComponent<engine::terrain::TerrainCollider>();
    engine::GameObject& water = engine_.scenes().activeScene().createRoot("River");
    water.transform().setPosition({0, -0.5f, 0});
    water.transform().setLocalScale({2, 1, 10});
    water.addComponent<engine::terrain::Water>();
    nav_->rebuild();
  }
};

TEST_P(RiverNavigationTest, SoldiersCrossDeepWaterOnlyAtAFord) {
  const bool ford = GetParam();
  river(ford);
  ASSERT_NE(nav_->mesh(), nullptr);
  // The river bed is off the mesh; the ford is on it.
  EXPECT_FALSE(nav_->mesh()->samplePosition({0, -3, -10}, 1).has_value());
  // The parameter is itself the expected answer: the same spot must be on the mesh with a ford and
  // off it without one.
  EXPECT_EQ(nav_->mesh()->samplePosition({0, -0.9f, 20}, 1).has_value(), ford);
  engine::NavMeshPath path;
  const bool found = nav_->mesh()->calculatePath({-30, 0, -10}, {30, 0, -10}, path);
  if (!ford) {
    // No path at all and a path that stops short both count as not crossing. The status is read
    // only when a path was found.
    EXPECT_TRUE(!found || path.status != engine::NavPathStatus::Complete);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
  for (const engine::Vector3& corner : path.corners) {
    // Corners this close to the centre line lie over the 12 m bed or just beside it, so they have
    // to be near the ford, which starts at z = 17. Corners farther out are free, since the path
    // walks along the banks to get there.
    if (std::abs(corner.x) < 8) {
      EXPECT_GT(corner.z, 15) << corner.x;
    }
  }
}

// The game keeps one collector for all its loads; what it gives never depends on the scenes it
// looked at before, larger or smaller, with deep water or without.
TEST_P(RiverNavigationTest, ACollectorKeptFromLoadToLoadGivesWhatAFreshOneGives) {
  river(GetParam());
  engine::Scene& scene = engine_.scenes().activeScene();
  ColliderNavGeometry kept;
  // Collects the present scene through the kept collector and through the free function, and
  // expects equal lists. It returns the number of areas that are not walkable, so that a caller
  // can also tell whether deep water was found; equality alone would hold if both missed it.
  auto expectFresh = [&](const char* what) {
    engine::NavGeometry reused;
    kept(scene, reused);
    engine::NavGeometry fresh;
    collectColliderGeometry(scene, fresh);
    EXPECT_EQ(reused.vertices(), fresh.vertices()) << what;
    EXPECT_EQ(reused.triangles(), fresh.triangles()) << what;
    EXPECT_EQ(reused.areas(), fresh.areas()) << what;
    return std::ranges::count(fresh.areas(), engine::NavArea::NotWalkable);
  };
  EXPECT_GT(expectFresh("the river"), 0);

  engine::GameObject& pond = scene.createRoot("Pond");
  // The pond's terrain spans x = 55 to 85, clear of the first one, which ends at x = 50. Its size
  // and cell size differ too, so the kept collector meets a second grid of another shape.
  pond.transform().setPosition({70, 0, 0});
  auto& small = pond.addComponent<engine::terrain::Terrain>();
  small.size = {30, 20};
  small.cellSize = 2;
  small.flats = {{{0, 0}, {8, 8}, 0, 0, -3, 4, {}}};
  pond.addComponent<engine::terrain::TerrainCollider>();
  EXPECT_GT(expectFresh("the river and a pond"), 0);
  // Only the smaller terrain is left, so anything the collector retained from the larger one would
  // show up as a difference.
  scene.findByPath("/Ground")->setActive(false);
  expectFresh("the pond alone, after the larger river");
  // At -10 the surface lies below both beds, which are at -3, so no ground is under water.
  scene.findByPath("/River")->transform().setPosition({0, -10, 0});
  EXPECT_EQ(expectFresh("water too low to be deep anywhere"), 0);
  // The larger ground comes back without water, and areas marked in an earlier pass must not
  // return with it.
  scene.findByPath("/River")->setActive(false);
  scene.findByPath("/Ground")->setActive(true);
  EXPECT_EQ(expectFresh("no water"), 0);
}

// A yard of props in a small hierarchy, with colliders that count and colliders that do not. With
// the parameter set the collider classes are registered first, as a game's are, so that the
// components carry their class; code and tests may add components of classes never registered.
class ColliderGeometryTest : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kHiddenLayer = 5;

  // Builds the whole yard that expected() describes by hand, so a change to a prop here needs the
  // same change there. The initializer uses engine_, which works because engine_ is declared
  // before scene_.
  ColliderGeometryTest() : scene_(engine_.scenes().replaceWithEmpty("Yard")) {
    engine::Log::setEcho(false);
    if (GetParam()) {
      engine::physics::registerPhysicsComponents();
      engine::terrain::registerTerrainComponents();
    }
    yard_ = &prop(nullptr, "Yard", {0, 0, 0});
    shed_ = &prop(yard_, "Shed", {4, 1, 0});
    shed_->transform().setRotation(engine::Quaternion::Euler(0, 30, 0));
    roof_ = &prop(shed_, "Roof", {0, 2, 0});
    // The negative x scale mirrors the roof, and its parent is rotated, so the world matrix must
    // be applied in full to get the same triangles.
    roof_->transform().setLocalScale({-1, 0.5f, 2});
    hidden_ = &prop(yard_, "Hidden", {-3, 0, 2});
    far_ = &prop(nullptr, "Far", {20, 0, 20});

    // No mesh is set here, and expected() counts the collider as a plane of 10 by 10.
    yard_->addComponent<engine::physics::MeshCollider>();
    box(*shed_, {0, 0.5f, 0}, {2, 1, 3});
    // Neither this trigger nor the sphere below has an entry in expected().
    box(*shed_, {1, 0, 0}, {1, 1, 1}).setIsTrigger(true);
    shed_->addComponent<engine::physics::SphereCollider>();
    box(*roof_, {}, {2, 0.2f, 2});
    // A second collider on the same object, which checks that colliders of one object come out in
    // the order they were added.
    auto& cube = roof_->addComponent<engine::physics::MeshCollider>();
    cube.setMesh(engine::physics::PrimitiveMesh::Cube);
    box(*hidden_, {}, {1, 1, 1});
    hidden_->setActive(false);
    // The next three props each fail one condition: a Rigidbody, a disabled collider, and a layer
    // outside the mask.
    engine::GameObject& crate = prop(yard_, "Crate", {0, 3, 0});
    box(crate, {}, {1, 1, 1});
    crate.addComponent<engine::physics::Rigidbody>();
    box(prop(yard_, "Disabled", {1, 0, 1}), {}, {1, 1, 1}).setEnabled(false);
    box(prop(yard_, "OffLayer", {2, 0, 2}), {}, {1, 1, 1}).gameObject().setLayer(kHiddenLayer);
    auto& quad = far_->addComponent<engine::physics::MeshCollider>();
    quad.setMesh(engine::physics::PrimitiveMesh::Quad);
    quad.setCenter({0, 1, 0});
  }

  // A null parent makes a root object. The position is relative to the parent: the roof at {0, 2,
  // 0} under the shed at {4, 1, 0} stands at {4, 3, 0} in the world.
  engine::GameObject& prop(engine::GameObject* parent, const std::string& name,
                           engine::Vector3 position) {
    engine::GameObject& o = parent != nullptr ? parent->addChild(name) : scene_.createRoot(name);
    o.transform().setLocalPosition(position);
    return o;
  }
  static engine::physics::BoxCollider& box(engine::GameObject& object, engine::Vector3 center,
                                           engine::Vector3 size) {
    auto& collider = object.addComponent<engine::physics::BoxCollider>();
    collider.setCenter(center);
    collider.setSize(size);
    return collider;
  }
  static engine::Matrix4x4 toWorld(const engine::GameObject& object) {
    return object.transform().localToWorldMatrix();
  }

  // What the scene should give: the solid static colliders of active objects on walkable layers,
  // in the order of the hierarchy, depth first.
  engine::NavGeometry expected(bool withHidden) const {
    // The order of the calls matters as much as the shapes, since expectSame() compares the lists
    // element by element.
    engine::NavGeometry geometry(kWalkable);
    geometry.addPlane(toWorld(*yard_), {}, {10, 10}, 0);
    geometry.addBox(toWorld(*shed_), {0, 0.5f, 0}, {2, 1, 3}, 0);
    geometry.addBox(toWorld(*roof_), {}, {2, 0.2f, 2}, 0);
    geometry.addBox(toWorld(*roof_), {}, {1, 1, 1}, 0);
    // Hidden is the yard's child after Shed, so its box follows the whole shed subtree and comes
    // before the other root, Far.
    if (withHidden) {
      geometry.addBox(toWorld(*hidden_), {}, {1, 1, 1}, 0);
    }
    // A unit quad reaches from -0.5 to 0.5, and the collider's centre at y = 1 lifts it to 0.5 to
    // 1.5.
    const std::vector<engine::Vector3> quad = {
        {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 1.5f, 0}, {-0.5f, 1.5f, 0}};
    const std::vector<int> triangles = {0, 1, 2, 0, 2, 3};
    geometry.addMesh(toWorld(*far_), quad, triangles, 0);
    return geometry;
  }

  // The layer mask travels inside the geometry, so it must be the same one that expected() uses.
  engine::NavGeometry collected() const {
    engine::NavGeometry geometry(kWalkable);
    collectColliderGeometry(scene_, geometry);
    return geometry;
  }

  static void expectSame(const engine::NavGeometry& actual, const engine::NavGeometry& wanted) {
    EXPECT_EQ(actual.vertices(), wanted.vertices());
    EXPECT_EQ(actual.triangles(), wanted.triangles());
    EXPECT_EQ(actual.areas(), wanted.areas());
    EXPECT_EQ(actual.hash(), wanted.hash());
  }

  // Has each layer bit set except bit 5, the layer of the OffLayer prop.
  static constexpr std::uint32_t kWalkable = ~(1u << kHiddenLayer);
  // physics_ and scene_ are initialised from the engine, so it has to stay declared before them.
  engine::Engine engine_;
  engine::physics::PhysicsWorld physics_{engine_};
  engine::Scene& scene_;
  engine::GameObject* yard_ = nullptr;
  engine::GameObject* shed_ = nullptr;
  engine::GameObject* roof_ = nullptr;
  engine::GameObject* hidden_ = nullptr;
  engine::GameObject* far_ = nullptr;
};

TEST_P(ColliderGeometryTest, OnlySolidStaticCollidersCountInHierarchyOrder) {
  expectSame(collected(), expected(false));
}

TEST_P(ColliderGeometryTest, CollidersComingAndGoingChangeTheCacheKey) {
  // The same settings go into each key, so only the geometry can make the keys differ.
  const engine::NavBuildSettings settings;
  const std::uint64_t before = engine::NavMeshCache::key(collected(), settings);
  hidden_->setActive(true);
  const engine::NavGeometry shown = collected();
  expectSame(shown, expected(true));
  EXPECT_NE(engine::NavMeshCache::key(shown, settings), before);
  hidden_->setActive(false);
  // Hiding the box again must bring back the first key: it depends on what is collected, not on
  // what the scene went through.
  EXPECT_EQ(engine::NavMeshCache::key(collected(), settings), before);
  box(*far_, {}, {1, 1, 1});
  EXPECT_NE(engine::NavMeshCache::key(collected(), settings), before);
}

INSTANTIATE_TEST_SUITE_P(Classes, ColliderGeometryTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           // GoogleTest needs these suffixes to be unique within the suite and
                           // free of spaces and punctuation.
                           return param.param ? std::string("Registered")
                                              : std::string("Unregistered");
                         });

INSTANTIATE_TEST_SUITE_P(Fords, RiverNavigationTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("WithAFord")
                                              : std::string("WithoutAFord");
                         });

}  // namespace
}  // namespace app
