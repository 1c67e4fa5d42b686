/*
 * Checks the order in which the engine calls component callbacks as objects are created,
 * activated, disabled, reparented and destroyed. Recorder components write "label.Event" into one
 * shared journal, and hooks let a test change the scene from inside a callback. A test sets up its
 * objects, runs frames with step(), and compares what take() returns with the exact expected
 * sequence. Since take() also empties the journal, a call whose result is dropped discards the
 * setup events.
 */
#include "platform/engine/lifecycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using Journal = std::vector<std::string>;

// Callbacks a test can hang on a Recorder, each run after the event is written down.
struct Hooks {
  // A function left empty is skipped, so a test sets only the ones it needs.
  std::function<void()> awake, onEnable, start, update, lateUpdate, onDisable, onDestroy;
};

// Writes each callback it receives to a journal it does not own, so the journal must outlive the
// component. The hooks are its own copy; changing the Hooks a test passed in has no effect after
// construction.
class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string label, Hooks hooks = {})
      : journal_(journal), label_(std::move(label)), hooks_(std::move(hooks)) {}

  void Awake() override { note("Awake", hooks_.awake); }
  void OnEnable() override { note("OnEnable", hooks_.onEnable); }
  void Start() override { note("Start", hooks_.start); }
  void Update() override { note("Update", hooks_.update); }
  void LateUpdate() override { note("LateUpdate", hooks_.lateUpdate); }
  void OnDisable() override { note("OnDisable", hooks_.onDisable); }
  void OnDestroy() override { note("OnDestroy", hooks_.onDestroy); }

  // Lets a test replace a hook between frames. Do not reassign a hook from inside itself: note()
  // runs it by reference, and the assignment would destroy the function while it executes.
  Hooks& hooks() { return hooks_; }

 private:
  void note(const char* event, const std::function<void()>& hook) {
    // Written before the hook runs, so events the hook causes come after the one that caused them,
    // as in "A.Update", "B.OnEnable".
    journal_.push_back(label_ + "." + event);
    if (hook) {
      hook();
    }
  }

  Journal& journal_;
  std::string label_;
  Hooks hooks_;
};

// Enables a component from inside the fixed step.
class FixedEnabler : public Component {
 public:
  explicit FixedEnabler(Component& target) : target_(target) {}
  // Runs on every fixed step, but only the first call changes anything, because enabling an
  // enabled component is a no-op.
  void FixedUpdate() override { target_.setEnabled(true); }

 private:
  Component& target_;
};

// Overrides no per-frame callback at all.
class Passive : public Component {
 public:
  void Awake() override { ++awakened; }
  int awakened = 0;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  // One frame of 0.02 s: exactly one fixed step.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine_.frame(0.02);
    }
  }
  // The events since the last call.
  Journal take() { return std::exchange(journal_, {}); }

  // On an active object, Awake and OnEnable run inside addComponent, so they are already in the
  // journal when this returns. An awake or onEnable hook therefore cannot rely on the reference
  // returned here.
  Recorder& record(GameObject& object, std::string label, Hooks hooks = {}) {
    return object.addComponent<Recorder>(journal_, std::move(label), std::move(hooks));
  }

  // Declared before the engine: its shutdown still writes OnDisable and OnDestroy here.
  Journal journal_;
  Engine engine_;
  Scene& scene_ = engine_.scenes().replaceWithEmpty("t");
};

TEST_F(LifecycleTest, AddedToActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  GameObject& object = scene_.createRoot("o");
  record(object, "A");
  EXPECT_THAT(take(), ElementsAre("A.Awake", "A.OnEnable"));
  // Start waits for the next frame, where it comes before the component's first Update.
  step();
  EXPECT_THAT(take(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
  step();
  EXPECT_THAT(take(), ElementsAre("A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, ActivatingAParentWakesItsSubtreeParentFirstComponentsInOrder) {
  GameObject& parent = scene_.createRoot("p");
  parent.setActive(false);
  GameObject& child = parent.addChild("c");
  GameObject& hidden = parent.addChild("h");
  // The child's own flag is off, so activating the parent later does not make it active, and H
  // never appears in the journal.
  hidden.setActive(false);
  record(parent, "P1");
  record(parent, "P2");
  record(child, "C");
  record(hidden, "H");
  EXPECT_THAT(take(), IsEmpty());
  step();
  EXPECT_THAT(take(), IsEmpty());

  // Awake and OnEnable run as a pair for each component before the next one wakes; they are not
  // two passes over the subtree.
  parent.setActive(true);
  EXPECT_THAT(take(), ElementsAre("P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable", "C.Awake",
                                  "C.OnEnable"));
  // Frame callbacks do go in passes: all the starts, then all the updates, then all the late
  // updates.
  step();
  EXPECT_THAT(take(), ElementsAre("P1.Start", "P2.Start", "C.Start", "P1.Update", "P2.Update",
                                  "C.Update", "P1.LateUpdate", "P2.LateUpdate", "C.LateUpdate"));
}

TEST_F(LifecycleTest, AwakeAndStartRunOnceWhileOnEnableAndOnDisableRunOnEveryChange) {
  GameObject& object = scene_.createRoot("o");
  Recorder& a = record(object, "A");
  step();
  take();
  object.setActive(false);
  step();
  object.setActive(true);
  step();
  a.setEnabled(false);
  step();
  a.setEnabled(true);
  // The component was enabled on the line above, so these two calls add a further OnDisable and
  // OnEnable with no frame in between. Changes are reported at once and are not merged into their
  // net effect.
  object.setActive(false);
  object.setActive(true);
  step();
  EXPECT_THAT(take(),
              ElementsAre("A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate", "A.OnDisable",
                          "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, SettingTheSameStateTwiceRunsNothing) {
  GameObject& object = scene_.createRoot("o");
  Recorder& a = record(object, "A");
  take();
  // An added component is already enabled and its object active, so neither call changes anything.
  object.setActive(true);
  a.setEnabled(true);
  EXPECT_THAT(take(), IsEmpty());
  a.setEnabled(false);
  a.setEnabled(false);
  EXPECT_THAT(take(), ElementsAre("A.OnDisable"));
}

TEST_F(LifecycleTest, DisabledComponentIsNeitherStartedNorUpdatedUntilEnabled) {
  GameObject& object = scene_.createRoot("o");
  Recorder& a = record(object, "A");
  a.setEnabled(false);
  EXPECT_FALSE(a.isActiveAndEnabled());
  step(3);
  EXPECT_THAT(take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
  // A component that has not started takes no place in the update list, so a disabled one costs
  // nothing per frame.
  EXPECT_EQ(engine_.lifecycle().phaseList(Phase::Update).size(), 0u);

  a.setEnabled(true);
  step();
  EXPECT_THAT(take(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentOnInactiveObjectAwakesWithoutOnEnable) {
  GameObject& object = scene_.createRoot("o");
  object.setActive(false);
  Recorder& a = record(object, "A");
  // Awake depends only on the object being active, while OnEnable needs the component to be
  // enabled as well. Activating the object therefore wakes A but does not enable it.
  a.setEnabled(false);
  object.setActive(true);
  step();
  EXPECT_THAT(take(), ElementsAre("A.Awake"));
}

TEST_F(LifecycleTest, ComponentEnabledFromAnotherUpdateStartsNextFrameBeforeItsUpdate) {
  GameObject& object = scene_.createRoot("o");
  Recorder& late = record(object, "B");
  late.setEnabled(false);
  Hooks hooks;
  hooks.update = [&late] { late.setEnabled(true); };
  Recorder& trigger = record(scene_.createRoot("other"), "A", hooks);
  take();
  // B is enabled after this frame's starts have run. Until its Start it receives neither Update
  // nor LateUpdate, so only its OnEnable shows up here.
  step();
  EXPECT_THAT(take(), ElementsAre("A.Start", "A.Update", "B.OnEnable", "A.LateUpdate"));
  trigger.hooks().update = nullptr;
  // B was created before A, yet A updates first: the order follows when each one started, and A
  // started a frame earlier.
  step();
  EXPECT_THAT(take(),
              ElementsAre("B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, EnabledInTheSameFrameBeforeUpdateGetsNoUpdateUntilStarted) {
  GameObject& object = scene_.createRoot("o");
  Recorder& b = record(object, "B");
  b.setEnabled(false);
  step();
  take();
  // The enabler sits in the fixed step, which runs between the starts and the updates of a frame.
  // B is thus enabled before Update and must still be left out of it.
  object.addComponent<FixedEnabler>(b);
  step();
  // Enabled in the fixed step, after this frame's starts: its Start waits for the next frame.
  EXPECT_THAT(take(), ElementsAre("B.OnEnable"));
  step();
  EXPECT_THAT(take(), ElementsAre("B.Start", "B.Update", "B.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentEnabledByAStartStartsInTheSamePass) {
  GameObject& object = scene_.createRoot("o");
  Recorder& b = record(object, "B");
  b.setEnabled(false);
  Hooks hooks;
  // The start pass also takes in components enabled while it runs, so B starts in this frame and
  // gets its Update too. Contrast this with enabling from Update, where Start waits a frame.
  hooks.start = [&b] { b.setEnabled(true); };
  record(object, "A", hooks);
  take();
  step();
  EXPECT_THAT(take(), ElementsAre("A.Start", "B.OnEnable", "B.Start", "A.Update", "B.Update",
                                  "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsStartWaitsUntilEnabledAgain) {
  GameObject& object = scene_.createRoot("o");
  // The hook needs B before B exists, so it captures this pointer by reference. It must be filled
  // in before the first step, when A's Start reads it.
  Recorder* b = nullptr;
  Hooks hooks;
  hooks.start = [&b] { b->setEnabled(false); };
  record(object, "A", hooks);
  b = &record(object, "B");
  take();
  step();
  // B was already waiting to start when A disabled it. Its pending Start is dropped for this frame
  // and comes after the next OnEnable.
  EXPECT_THAT(take(), ElementsAre("A.Start", "B.OnDisable", "A.Update", "A.LateUpdate"));
  b->setEnabled(true);
  step();
  EXPECT_THAT(take(), ElementsAre("B.OnEnable", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                                  "B.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentDestroyedInUpdateStillRunsThisFrameAndGoesAtItsEnd) {
  GameObject& object = scene_.createRoot("o");
  GameObject& victimObject = scene_.createRoot("victim");
  Recorder* victim = nullptr;
  Hooks hooks;
  // Destroy only marks the component; it is removed at the end of the frame. The test runs a
  // single step because a second Update of A would dereference a victim that no longer exists.
  hooks.update = [&] { Destroy(*victim); };
  record(object, "A", hooks);
  victim = &record(victimObject, "V");
  Handle<Recorder> handle(victim);
  step();
  EXPECT_THAT(take(), ElementsAre("A.Awake", "A.OnEnable", "V.Awake", "V.OnEnable", "A.Start",
                                  "V.Start", "A.Update", "V.Update", "A.LateUpdate", "V.LateUpdate",
                                  "V.OnDisable", "V.OnDestroy"));
  // The handle sees that the component is gone, while the raw pointer would dangle.
  EXPECT_FALSE(handle);
  EXPECT_EQ(victimObject.getComponent<Recorder>(), nullptr);
  EXPECT_EQ(engine_.lifecycle().pendingDestroyCount(), 0u);
}

TEST_F(LifecycleTest, ObjectDeactivatingItselfInAwakeStopsTheRestOfItsWakeUp) {
  GameObject& object = scene_.createRoot("o");
  object.setActive(false);
  Hooks hooks;
  // A's Awake switches its object off in the middle of the wake-up. A then gets no OnEnable, and
  // B, next in line, is not woken at all.
  hooks.awake = [&object] { object.setActive(false); };
  record(object, "A", hooks);
  record(object, "B");
  object.setActive(true);
  EXPECT_FALSE(object.activeInHierarchy());
  step();
  EXPECT_THAT(take(), ElementsAre("A.Awake"));

  // The wake-up resumes where it stopped. A has had its Awake, so the hook does not fire again and
  // A goes straight to OnEnable, while B gets both callbacks.
  object.setActive(true);
  step();
  EXPECT_THAT(take(), ElementsAre("A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
                                  "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedInUpdateWakesAtOnceAndStartsNextFrame) {
  GameObject& object = scene_.createRoot("o");
  bool made = false;
  Hooks hooks;
  hooks.update = [&] {
    // The flag limits this to one new object; without it the second step would create another N.
    if (!made) {
      made = true;
      record(scene_.createRoot("new"), "N");
    }
  };
  record(object, "A", hooks);
  step();
  EXPECT_THAT(take(), ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "N.Awake",
                                  "N.OnEnable", "A.LateUpdate"));
  step();
  EXPECT_THAT(take(),
              ElementsAre("N.Start", "A.Update", "N.Update", "A.LateUpdate", "N.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsSubtreeWithOnDisableThenOnDestroy) {
  GameObject& parent = scene_.createRoot("p");
  GameObject& child = parent.addChild("c");
  GameObject& grandchild = child.addChild("g");
  record(parent, "P");
  record(child, "C");
  record(grandchild, "G");
  Handle<GameObject> childHandle(&child);
  Handle<GameObject> grandchildHandle(&grandchild);
  step();
  take();
  Destroy(parent);
  // Destroy has returned but the objects still exist, and they run one more full frame before they
  // go.
  EXPECT_TRUE(childHandle);
  step();
  // The whole subtree is disabled, parent first, before the first OnDestroy runs, so in OnDestroy
  // no component of it is still enabled.
  EXPECT_THAT(take(), ElementsAre("P.Update", "C.Update", "G.Update", "P.LateUpdate",
                                  "C.LateUpdate", "G.LateUpdate", "P.OnDisable", "C.OnDisable",
                                  "G.OnDisable", "P.OnDestroy", "C.OnDestroy", "G.OnDestroy"));
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(grandchildHandle);
  EXPECT_TRUE(scene_.roots().empty());
  EXPECT_EQ(engine_.lifecycle().phaseList(Phase::Update).size(), 0u);
}

TEST_F(LifecycleTest, ObjectsDestroyedFromOnDestroyGoInTheSameFlush) {
  GameObject& first = scene_.createRoot("first");
  GameObject& second = scene_.createRoot("second");
  GameObject& third = scene_.createRoot("third");
  Hooks chain;
  // Destroying from OnDestroy adds to the queue while it is being emptied. The flush goes on until
  // the queue is empty, so first, second and third all go in one frame, each finishing its own
  // OnDisable and OnDestroy before the next begins.
  chain.onDestroy = [&second] { Destroy(second); };
  record(first, "A", chain);
  Hooks next;
  next.onDestroy = [&third] { Destroy(third); };
  record(second, "B", next);
  record(third, "C");
  Handle<GameObject> last(&third);
  step();
  take();
  Destroy(first);
  step();
  EXPECT_THAT(take(), ElementsAre("A.Update", "B.Update", "C.Update", "A.LateUpdate",
                                  "B.LateUpdate", "C.LateUpdate", "A.OnDisable", "A.OnDestroy",
                                  "B.OnDisable", "B.OnDestroy", "C.OnDisable", "C.OnDestroy"));
  EXPECT_FALSE(last);
  EXPECT_EQ(engine_.lifecycle().pendingDestroyCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectIsDestroyedWithoutCallbacksForComponentsThatNeverWoke) {
  GameObject& parent = scene_.createRoot("p");
  GameObject& asleep = parent.addChild("asleep");
  asleep.setActive(false);
  record(parent, "P");
  record(asleep, "S");
  step();
  take();
  // Deactivating runs P's OnDisable at once, so the destruction at the end of the frame adds only
  // OnDestroy. S never had Awake, so it gets neither callback.
  parent.setActive(false);
  Destroy(parent);
  step();
  EXPECT_THAT(take(), ElementsAre("P.OnDisable", "P.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsObjectAndSiblings) {
  GameObject& object = scene_.createRoot("o");
  Recorder& a = record(object, "A");
  record(object, "B");
  step();
  take();
  Destroy(a);
  // The second call on the same component is harmless: OnDisable and OnDestroy still run once.
  Destroy(a);
  step();
  EXPECT_THAT(take(), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate",
                                  "A.OnDisable", "A.OnDestroy"));
  ASSERT_EQ(object.components().size(), 1u);
  step();
  EXPECT_THAT(take(), ElementsAre("B.Update", "B.LateUpdate"));
}

TEST_F(LifecycleTest, ListsStayWhole) {
  // Five components; the second removes three others in the middle of the pass, then they come
  // back, and no one is skipped or run twice afterwards.
  GameObject& object = scene_.createRoot("o");
  std::vector<Recorder*> all;
  Hooks hooks;
  // Off during the first step, so that all five components start and join the lists undisturbed.
  bool armed = false;
  hooks.update = [&] {
    if (armed) {
      armed = false;
      // When this runs in 1's Update, 0 has already had its turn and 2 and 4 have not. Removing 0
      // must not make the pass skip 3, and 2 and 4 must not run after their OnDisable.
      all[0]->setEnabled(false);
      all[2]->setEnabled(false);
      // Removed through its object's activity and not its own enabled flag, so both ways out of
      // the list are covered.
      all[4]->gameObject().setActive(false);
    }
  };
  all.push_back(&record(object, "0"));
  all.push_back(&record(object, "1", hooks));
  all.push_back(&record(object, "2"));
  all.push_back(&record(object, "3"));
  all.push_back(&record(scene_.createRoot("other"), "4"));
  step();
  take();
  armed = true;
  step();
  // Removal outside a pass may reorder a list, so only this pass's own order is fixed.
  Journal events = take();
  // Two updates, three OnDisable, 3's update and two late updates make eight.
  ASSERT_EQ(events.size(), 8u);
  EXPECT_THAT(
      Journal(events.begin(), events.begin() + 6),
      ElementsAre("0.Update", "1.Update", "0.OnDisable", "2.OnDisable", "4.OnDisable", "3.Update"));
  EXPECT_THAT(Journal(events.begin() + 6, events.end()),
              UnorderedElementsAre("1.LateUpdate", "3.LateUpdate"));
  EXPECT_EQ(engine_.lifecycle().phaseList(Phase::Update).size(), 2u);
  all[0]->setEnabled(true);
  all[2]->setEnabled(true);
  all[4]->gameObject().setActive(true);
  take();
  step();
  Journal updates;
  for (const std::string& event : take()) {
    // The dot matters: "0.LateUpdate" ends with "Update" but not with ".Update".
    if (event.ends_with(".Update")) {
      updates.push_back(event);
    }
  }
  EXPECT_THAT(updates,
              UnorderedElementsAre("0.Update", "1.Update", "2.Update", "3.Update", "4.Update"));
}

TEST_F(LifecycleTest, ClassWithoutPerFrameCallbacksSitsInNoList) {
  GameObject& object = scene_.createRoot("o");
  Passive& passive = object.addComponent<Passive>();
  object.addComponent<Passive>();
  EXPECT_EQ(passive.awakened, 1);
  step();
  Lifecycle& lifecycle = engine_.lifecycle();
  for (Phase phase : {Phase::FixedUpdate, Phase::Update, Phase::LateUpdate, Phase::PostRender,
                      Phase::ApplicationPause}) {
    // Checked after a frame has run, so a late registration at Start would show up as well.
    EXPECT_EQ(lifecycle.phaseList(phase).size(), 0u);
  }
  // A recorder sits in Update and LateUpdate, and only once it has started.
  record(object, "A");
  EXPECT_EQ(lifecycle.phaseList(Phase::Update).size(), 0u);
  step();
  EXPECT_EQ(lifecycle.phaseList(Phase::Update).size(), 1u);
  EXPECT_EQ(lifecycle.phaseList(Phase::LateUpdate).size(), 1u);
  EXPECT_EQ(lifecycle.phaseList(Phase::FixedUpdate).size(), 0u);
}

TEST_F(LifecycleTest, ReparentingChangesActivity) {
  GameObject& asleep = scene_.createRoot("asleep");
  asleep.setActive(false);
  GameObject& awake = scene_.createRoot("awake");
  GameObject& moving = awake.addChild("moving");
  record(moving, "M");
  take();
  // M's object keeps its own active flag throughout; only the parent changes. Under an inactive
  // parent it is disabled at once, and as a root it depends on its own flag alone, so it is
  // enabled again. Neither needs a frame.
  moving.transform().setParent(&asleep.transform());
  EXPECT_FALSE(moving.activeInHierarchy());
  moving.transform().setParent(nullptr);
  EXPECT_TRUE(moving.activeInHierarchy());
  EXPECT_THAT(take(), ElementsAre("M.OnDisable", "M.OnEnable"));
}

TEST_F(LifecycleTest, LoadingASceneDestroysTheOldObjectsAtOnce) {
  GameObject& object = scene_.createRoot("o");
  record(object, "A");
  record(object.addChild("c"), "C");
  step();
  take();
  engine_.scenes().replaceWithEmpty("next");
  // Unlike Destroy, replacing the scene does not wait for the end of a frame: the events are there
  // before the next step. All the OnDisable calls again come before the first OnDestroy.
  EXPECT_THAT(take(), ElementsAre("A.OnDisable", "C.OnDisable", "A.OnDestroy", "C.OnDestroy"));
  step();
  EXPECT_THAT(take(), IsEmpty());
}

}  // namespace
}  // namespace engine
