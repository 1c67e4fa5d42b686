#include "platform/terrain/water.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace engine::terrain {
namespace {

struct DepthCase {
  std::string what;
  Vector3 ground;
  bool covered;
  bool tooDeep;
};

// A pool 20 x 6 m, turned 90 degrees, under a parent that lifts its surface to y = 2; wading
// depth 0.8, so ground below y = 1.2 is too deep where the pool covers it.
TEST(WaterTest, DepthFollowsThePoolsPlaceTurnAndScale) {
  Engine engine;
  Scene& scene = engine.scenes().replaceWithEmpty("Pool");
  GameObject& lake = scene.createRoot("Lake");
  lake.transform().setPosition({10, 1.5f, 0});
  GameObject& pool = lake.addChild("Pool");
  pool.transform().setLocalPosition({0, 0.5f, 0});
  pool.transform().setLocalRotation(Quaternion::Euler(0, 90, 0));
  pool.transform().setLocalScale({2, 1, 0.6f});
  const Water& water = pool.addComponent<Water>();
  const Water::Probe probe(water);
  EXPECT_FLOAT_EQ(water.surfaceHeight(), 2);

  const DepthCase cases[] = {
      {"deep in the middle", {10, 0, 0}, true, true},
      {"just within the wading depth", {10, 1.25f, 0}, true, false},
      {"along the turned long side", {10, 0, 9.5f}, true, true},
      {"past the turned long side", {10, 0, 10.5f}, false, false},
      {"past the turned short side", {13.5f, 0, 0}, false, false},
      {"above the surface", {10, 3, 0}, true, false},
  };
  for (const DepthCase& c : cases) {
    EXPECT_EQ(water.covers(c.ground), c.covered) << c.what;
    EXPECT_EQ(water.tooDeep(c.ground), c.tooDeep) << c.what;
    EXPECT_EQ(probe.covers(c.ground), c.covered) << c.what;
    EXPECT_EQ(probe.tooDeep(c.ground), c.tooDeep) << c.what;
  }
}

}  // namespace
}  // namespace engine::terrain
