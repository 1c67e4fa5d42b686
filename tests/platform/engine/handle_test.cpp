#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/object_table.h"
#include "platform/engine/scene.h"

namespace engine {
namespace {

class Marker : public Component {};

class HandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  Engine engine_;
  Scene& scene_ = engine_.scenes().replaceWithEmpty("t");
};

TEST_F(HandleTest, DestroyedObjectAndItsComponentsReadEmptyAfterTheFrame) {
  GameObject& object = scene_.createRoot("o");
  GameObject& child = object.addChild("c");
  Handle<GameObject> objectHandle(&object);
  Handle<GameObject> childHandle(&child);
  Handle<Marker> marker(&object.addComponent<Marker>());
  Handle<Marker> childMarker(&child.addComponent<Marker>());
  Destroy(object);
  // Destruction waits for the end of the frame.
  EXPECT_EQ(objectHandle.get(), &object);
  EXPECT_TRUE(childMarker);
  engine_.frame(1.0 / 60.0);
  EXPECT_FALSE(objectHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(marker);
  EXPECT_FALSE(childMarker);
  EXPECT_EQ(marker.get(), nullptr);
  EXPECT_TRUE(objectHandle == nullptr);
}

TEST_F(HandleTest, DestroyedComponentReadsEmptyWhileItsObjectLives) {
  GameObject& object = scene_.createRoot("o");
  Marker& first = object.addComponent<Marker>();
  Marker& second = object.addComponent<Marker>();
  Handle<Marker> firstHandle(&first);
  Destroy(first);
  engine_.frame(1.0 / 60.0);
  EXPECT_FALSE(firstHandle);
  EXPECT_EQ(object.getComponent<Marker>(), &second);
}

TEST_F(HandleTest, SceneLoadEmptiesHandlesToTheOldSceneButNotToPersistentObjects) {
  GameObject& old = scene_.createRoot("old");
  GameObject& kept = scene_.createRoot("kept");
  Handle<GameObject> oldHandle(&old);
  Handle<Marker> oldMarker(&old.addComponent<Marker>());
  Handle<GameObject> keptHandle(&kept.addChild("inner"));
  DontDestroyOnLoad(kept);
  Scene& next = engine_.scenes().replaceWithEmpty("next");
  EXPECT_FALSE(oldHandle);
  EXPECT_FALSE(oldMarker);
  ASSERT_TRUE(keptHandle);
  EXPECT_EQ(keptHandle->scene(), &engine_.scenes().persistentScene());
  EXPECT_EQ(engine_.scenes().findByPath("/kept/inner"), keptHandle.get());
  EXPECT_TRUE(next.roots().empty());
}

TEST_F(HandleTest, ReusedSlotDoesNotRevive) {
  Handle<GameObject> stale(&scene_.createRoot("first"));
  const ObjectId staleId = stale.id();
  Destroy(*stale);
  engine_.frame(1.0 / 60.0);
  // Make objects until one takes the freed slot.
  std::vector<Handle<GameObject>> fresh;
  for (int i = 0; i < 64 && (fresh.empty() || fresh.back().id().index != staleId.index); ++i) {
    fresh.emplace_back(&scene_.createRoot("next"));
  }
  ASSERT_EQ(fresh.back().id().index, staleId.index);
  EXPECT_NE(fresh.back().id(), staleId);
  EXPECT_FALSE(stale);
  EXPECT_TRUE(fresh.back());
}

TEST_F(HandleTest, EmptyAndResetHandles) {
  Handle<GameObject> none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.id().valid());
  Handle<GameObject> fromNull(nullptr);
  EXPECT_FALSE(fromNull);
  GameObject& object = scene_.createRoot("o");
  Handle<GameObject> handle(&object);
  Handle<GameObject> copy = handle;
  EXPECT_TRUE(copy == handle);
  handle.reset();
  EXPECT_FALSE(handle);
  EXPECT_TRUE(copy);
}

TEST_F(HandleTest, EngineShutdownEmptiesEveryHandle) {
  Handle<Marker> marker;
  {
    engine_.scenes().replaceWithEmpty("other");
    GameObject& object = engine_.scenes().activeScene().createRoot("o");
    marker = &object.addComponent<Marker>();
    DontDestroyOnLoad(object);
  }
  ASSERT_TRUE(marker);
  const std::size_t live = ObjectTable::liveCount();
  engine_.scenes().unloadAll();
  EXPECT_FALSE(marker);
  EXPECT_EQ(ObjectTable::liveCount(), live - 2);
}

}  // namespace
}  // namespace engine
