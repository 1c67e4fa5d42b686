/*
 * Plays navigation through scene files on disk rather than scenes built in code. The fixture
 * writes JSON scenes into a temporary data folder, and the tests open them by build index through
 * a JsonSceneSource. One test follows a mesh from its first build, over an agent's walk around a
 * wall, to the reload from the cache. The other checks that a bad field value keeps a scene from
 * becoming active.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "nav_test_support.h"
#include "platform/engine/scene_file/json_scene_source.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The wall spans x = -8 to 8 on ground that reaches x = -15 to 15, so the soldier at z = -8 can
// get to the far side only around an end of it. Ground, wall and crates share layer 8, the one
// layer the fixture bakes.
constexpr const char* kCourtyard = R"({
  "name": "Courtyard",
  "objects": [
    {"name": "Ground", "layer": 8,
     "components": [{"type": "NavMeshSource", "shape": "Plane", "size": [30, 0, 30]}]},
    {"name": "Wall", "layer": 8, "transform": {"position": [0, 1, 0]},
     "components": [{"type": "NavMeshSource", "size": [16, 2, 0.5]}]},
    {"name": "Crates", "layer": 8, "transform": {"position": [-10, 0.5, 6]},
     "components": [{"type": "NavMeshSource", "size": [3, 1, 3], "area": "NotWalkable"}]},
    {"name": "Player", "layer": 9, "transform": {"position": [0, 1, 10]},
     "components": [{"type": "NavMeshSource", "size": [1, 2, 1]}]},
    {"name": "Soldier", "transform": {"position": [0, 0, -8]},
     "components": [{"type": "NavMeshAgent", "speed": 5, "acceleration": 60,
                     "angularSpeed": 360, "stoppingDistance": 1.5, "radius": 0.4,
                     "height": 1.8, "autoBraking": true}]}
  ]
})";

class NavSceneTest : public NavFixture {
 protected:
  // The base runs first: it registers the component types that the scenes name and gives the mesh
  // cache its own folder.
  void SetUp() override {
    NavFixture::SetUp();
    data_ = root_ / "data";
    write("scenes/0_Courtyard.json", kCourtyard);
    write("scenes/1_Empty.json", R"({"name": "Empty", "objects": [{"name": "Light"}]})");
    settings_.build.walkableLayers = 1u << 8;
  }

  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((data_ / relative).parent_path());
    std::ofstream(data_ / relative, std::ios::binary | std::ios::trunc) << text;
  }

  // The scene is expected to be active only after a frame has run. The index matches the number
  // that starts the file name.
  void load(int index) {
    engine_->scenes().loadScene(index);
    engine_->frame(kFrame);
    ASSERT_EQ(engine_->scenes().activeBuildIndex(), index);
  }

  // Looked up again at each call, since loading a scene replaces its objects.
  NavMeshAgent& soldier() {
    GameObject* object = scene().findByPath("/Soldier");
    EXPECT_NE(object, nullptr);
    return *object->getComponent<NavMeshAgent>();
  }

  fs::path data_;
};

TEST_F(NavSceneTest, ASceneFileGivesAMeshAndAnAgentThatCrossesItAndReloadsFromTheCache) {
  // The engine is set up by hand because start() would put an empty scene in place of one from a
  // file.
  engine_ = std::make_unique<Engine>();
  nav_ = installNavigation(*engine_, settings_);
  JsonSceneSource source(data_);
  engine_->scenes().setSource(&source);
  load(0);
  ASSERT_EQ(nav_->meshOrigin(), NavMeshOrigin::Built);
  EXPECT_TRUE(logged("Navigation mesh of scene \"Courtyard\" built"));

  NavMeshAgent& agent = soldier();
  EXPECT_EQ(agent.speed(), 5.0f);
  EXPECT_EQ(agent.acceleration(), 60.0f);
  EXPECT_EQ(agent.angularSpeed(), 360.0f);
  EXPECT_EQ(agent.stoppingDistance(), 1.5f);
  EXPECT_EQ(agent.radius(), 0.4f);
  EXPECT_EQ(agent.height(), 1.8f);
  ASSERT_TRUE(agent.isOnNavMesh());
  // The player's box is on a layer the mesh leaves out: its spot is open ground.
  ASSERT_TRUE(nav_->mesh()->samplePosition({0, 0, 10}, 0.1f).has_value());
  // The crates reach 1.5 m from their center, so a search of 0.3 m from the middle of their top
  // finds no walkable ground.
  EXPECT_FALSE(nav_->mesh()->samplePosition({-10, 1, 6}, 0.3f).has_value());

  ASSERT_TRUE(agent.setDestination({0, 0, 10}));
  // Waiting for a path to appear has to come first: before it does, the wait for its end would
  // succeed at once.
  ASSERT_TRUE(runUntil([&] { return agent.hasPath(); }, 1.0));
  ASSERT_TRUE(runUntil([&] { return !agent.hasPath(); }, 20.0));
  run(0.5);
  EXPECT_LE(flatDistance(agent.transform().position(), {0, 0, 10}), 1.5f);
  EXPECT_EQ(warnings(), 0u);

  // A scene without geometry and no agents stays quiet; coming back loads the cached mesh and
  // puts the soldier at its post again.
  load(1);
  EXPECT_EQ(nav_->mesh(), nullptr);
  EXPECT_EQ(warnings(), 0u);
  Log::clear();
  load(0);
  EXPECT_EQ(nav_->meshOrigin(), NavMeshOrigin::Cache);
  EXPECT_TRUE(logged("Navigation mesh of scene \"Courtyard\" loaded from the cache"));
  EXPECT_TRUE(soldier().isOnNavMesh());
  EXPECT_NEAR(soldier().transform().position().z, -8, 1e-3f);
}

// "Swamp" names no area. The whole scene is refused, so the active index does not become 2.
TEST_F(NavSceneTest, AWrongFieldValueStopsTheLoadWithOneMessage) {
  write("scenes/2_Bad.json", R"({"name": "Bad", "objects": [{"name": "A",
    "components": [{"type": "NavMeshSource", "area": "Swamp"}]}]})");
  engine_ = std::make_unique<Engine>();
  nav_ = installNavigation(*engine_, settings_);
  JsonSceneSource source(data_);
  engine_->scenes().setSource(&source);
  engine_->scenes().loadScene(2);
  engine_->frame(kFrame);
  EXPECT_NE(engine_->scenes().activeBuildIndex(), 2);
  EXPECT_EQ(warnings(), 1u);
  EXPECT_TRUE(logged("expected one of \"Walkable\", \"NotWalkable\""));
}

}  // namespace
}  // namespace engine
