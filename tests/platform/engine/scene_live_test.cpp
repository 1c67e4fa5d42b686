/*
 * Checks that making a scene live wakes the remaining roots even when an earlier root moves itself
 * to the persistent scene in the middle of that pass.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

// Moves its own object to the persistent scene as it wakes, as the scene-surviving singletons do.
class SurvivesLoads : public Component {
 public:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
};

class CountsWakes : public Component {
 public:
  void Awake() override { ++wakes; }
  static inline int wakes = 0;
};

TEST(SceneLiveTest, ARootThatLeavesTheSceneAsItWakesDoesNotSkipTheNextRoot) {
  Log::setEcho(false);
  Engine engine;
  // The counter is static and outlives a test, so it starts from zero here.
  CountsWakes::wakes = 0;
  auto scene = std::make_unique<Scene>("built", 7);
  scene->createRoot("Survivor").addComponent<SurvivesLoads>();
  scene->createRoot("Next").addComponent<CountsWakes>();
  scene->createRoot("Last").addComponent<CountsWakes>();
  EXPECT_EQ(CountsWakes::wakes, 0) << "nothing wakes before the scene is live";

  // Survivor leaves the scene during this call. A walk by plain index would then step past Next,
  // which has slid into its place, and count 1 wake.
  scene->setLive(true);
  EXPECT_EQ(CountsWakes::wakes, 2);
  EXPECT_NE(engine.scenes().persistentScene().findByPath("/Survivor"), nullptr);
  EXPECT_TRUE(scene->findByPath("/Next")->activeInHierarchy());
  EXPECT_TRUE(scene->findByPath("/Last")->activeInHierarchy());
  engine.scenes().unloadAll();
}

}  // namespace
}  // namespace engine
