/*
 * Checks that a Handle reads empty once its target is gone, whether through Destroy and a frame, a
 * scene change, the end of a scene or a full unload. A handle carries an id that includes a slot
 * index, and slots are used again, so two tests fill freed slots and make sure the old ids don't
 * match the newcomers. Plain references to a destroyed object must not be used afterwards, so the
 * tests then look through handles alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/object_table.h"
#include "platform/engine/scene.h"

namespace engine {
namespace {

// A component without behaviour, there only to have something to point a component handle at.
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
  // Destroying the parent takes the child and the components of both with it, though only the
  // parent is named.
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
  // The lookup skips the destroyed component and finds the one added after it.
  EXPECT_EQ(object.getComponent<Marker>(), &second);
}

TEST_F(HandleTest, SceneLoadEmptiesHandlesToTheOldSceneButNotToPersistentObjects) {
  GameObject& old = scene_.createRoot("old");
  GameObject& kept = scene_.createRoot("kept");
  Handle<GameObject> oldHandle(&old);
  Handle<Marker> oldMarker(&old.addComponent<Marker>());
  // Points at a child of the kept object, to show that the whole subtree moves to the persistent
  // scene with its root.
  Handle<GameObject> keptHandle(&kept.addChild("inner"));
  DontDestroyOnLoad(kept);
  // The old scene's objects go at once, with no frame in between. From here on scene_ must not be
  // used.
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
  // Copied before the destruction, so the old index and id can be compared with those of later
  // objects.
  const ObjectId staleId = stale.id();
  Destroy(*stale);
  engine_.frame(1.0 / 60.0);
  // Make objects until one takes the freed slot.
  std::vector<Handle<GameObject>> fresh;
  // Testing for an empty vector first matters, as back() needs an element. The limit of 64 ends
  // the search if the slot never comes back, and the assertion below then fails.
  for (int i = 0; i < 64 && (fresh.empty() || fresh.back().id().index != staleId.index); ++i) {
    fresh.emplace_back(&scene_.createRoot("next"));
  }
  ASSERT_EQ(fresh.back().id().index, staleId.index);
  // The index is the same but the id as a whole differs, and that difference keeps the stale
  // handle empty.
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
  // Resetting one handle affects neither its copy nor the object.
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
    // Makes the object outlive scene changes, so the test shows that unloading everything clears
    // the persistent scene too.
    DontDestroyOnLoad(object);
  }
  ASSERT_TRUE(marker);
  const std::size_t live = ObjectTable::liveCount();
  engine_.scenes().unloadAll();
  EXPECT_FALSE(marker);
  // Two entries go: the object and its Marker each have one.
  EXPECT_EQ(ObjectTable::liveCount(), live - 2);
}

// After a scene goes, its slots are handed out lowest first, and the ids taken before still read
// empty when their slots come back.
TEST_F(HandleTest, SlotsOfAGoneSceneComeBackInOrderAndOldIdsStayEmpty) {
  // Created directly and not through the engine's scenes, so the test alone decides when it ends.
  auto scene = std::make_unique<Scene>("gone", -1);
  std::vector<Handle<GameObject>> old;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    old.emplace_back(&scene->createRoot(name));
  }
  // Destroyed out of order, as a scene's unload frees its objects.
  for (int i : {3, 0, 5, 1}) {
    // Takes effect at once, without a frame. Four of the six go here as d, a, f, b; c and e go
    // with the scene itself.
    engine_.lifecycle().destroyNow(*old[static_cast<std::size_t>(i)]);
  }
  scene.reset();
  for (const Handle<GameObject>& handle : old) {
    EXPECT_FALSE(handle);
  }
  std::vector<Handle<GameObject>> made;
  // Makes as many objects as were freed, so the old slots can be filled again. Rising indexes show
  // that the order of destruction has no influence.
  for (int i = 0; i < 6; ++i) {
    made.emplace_back(&scene_.createRoot("n"));
  }
  for (std::size_t i = 1; i < made.size(); ++i) {
    EXPECT_LT(made[i - 1].id().index, made[i].id().index);
  }
  // The same check as before, repeated now that new objects hold slots: a handle that compared
  // only the index could come back to life here.
  for (const Handle<GameObject>& handle : old) {
    EXPECT_FALSE(handle) << "slot " << handle.id().index << " handed out again";
  }
  for (const Handle<GameObject>& handle : made) {
    EXPECT_TRUE(handle);
  }
}

}  // namespace
}  // namespace engine
