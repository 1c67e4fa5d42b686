#include <gtest/gtest.h>

#include <string>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

constexpr int kFirstMission = 4;
constexpr int kLastMission = 8;

class MissionNavigationTest : public support::GameSceneFixture {
 protected:
  // Loads the scene through the game and returns where its navigation mesh came from.
  engine::NavMeshOrigin load(int index) {
    host_->scenes().loadScene(index);
    host_->frame();
    EXPECT_EQ(host_->scenes().activeBuildIndex(), index);
    const engine::NavSystem* nav = engine::NavSystem::current();
    if (nav == nullptr || nav->mesh() == nullptr) {
      ADD_FAILURE() << "scene " << index << " has no navigation mesh";
      return engine::NavMeshOrigin::None;
    }
    return nav->meshOrigin();
  }
};

// A place's geometry is gathered the same way on every load, so the mesh built on the first visit
// is the one found in the cache on the next, after the other places have been loaded in between,
// and the one kept when the place is loaded again straight away (a restart), with the same
// soldiers on it.
TEST_F(MissionNavigationTest, EachMissionPlaceFindsItsMeshInTheCacheWhenLoadedAgain) {
  startHost();
  for (int index = kFirstMission; index <= kLastMission; ++index) {
    EXPECT_EQ(load(index), engine::NavMeshOrigin::Built) << "scene " << index;
  }
  for (int index = kFirstMission; index <= kLastMission; ++index) {
    EXPECT_EQ(load(index), engine::NavMeshOrigin::Cache) << "scene " << index;
    const int onMesh = engine::NavSystem::current()->activeAgentCount();
    EXPECT_EQ(load(index), engine::NavMeshOrigin::Kept) << "scene " << index;
    EXPECT_EQ(engine::NavSystem::current()->activeAgentCount(), onMesh) << "scene " << index;
  }
}

}  // namespace
}  // namespace app
