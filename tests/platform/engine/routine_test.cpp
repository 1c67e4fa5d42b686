/*
 * Checks the scheduling of routines, the coroutines that components start and the engine resumes
 * frame by frame. Small routines write events into a shared Trace, stamped with the frame number,
 * and tests drive the engine through step and compare the events with an exact list. A FrameEnd
 * local in nearly all of them counts torn-down coroutine frames, which shows that stopped routines
 * release their locals too. A routine runs up to its first wait inside StartCoroutine, so its
 * opening events carry the frame in which it was started.
 */
#include "platform/engine/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component_class.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "support/case_name.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 1/64 s is exact in binary, so frame times land on wait ends exactly.
constexpr double kFrame = 1.0 / 64.0;

// What routines did, with the frame each event happened in.
struct Trace {
  // Entries read "label@frame", for example "done@64".
  std::vector<std::string> events;
  // A nested routine has a coroutine frame of its own, so it adds to this count separately from
  // its outer one.
  int frameEnds = 0;
  void add(const std::string& what) {
    events.push_back(what + "@" + std::to_string(Time::frameCount()));
  }
};

// Counts routine frames torn down, whether they finished or were stopped.
struct FrameEnd {
  explicit FrameEnd(Trace& t) : trace(t) {}
  ~FrameEnd() { ++trace.frameEnds; }
  FrameEnd(const FrameEnd&) = delete;
  FrameEnd& operator=(const FrameEnd&) = delete;
  Trace& trace;
};

// Has no behaviour of its own; it only owns routines. Its class name appears in the log line for a
// routine that ends on an exception.
class RoutineHost : public Component {
 public:
  ENGINE_CLASS(RoutineHost) {}
};

// Starts a routine from its Update in a chosen frame.
class UpdateStarter : public Component {
 public:
  UpdateStarter(Trace& trace, std::int64_t frame) : trace_(trace), frame_(frame) {}
  // Defined below frames, the routine it starts.
  void Update() override;

 private:
  Trace& trace_;
  std::int64_t frame_;
};

// The label is taken by value so that it lives in the coroutine frame: the caller's temporary
// string is gone by the time the wait ends. The Trace is held by reference and must outlive the
// routine.
Routine waitSeconds(Trace& t, float seconds, std::string label) {
  FrameEnd end(t);
  t.add(label + " begins");
  co_await WaitForSeconds{seconds};
  t.add(label);
}

Routine frames(Trace& t, int count) {
  FrameEnd end(t);
  for (int i = 0; i < count; ++i) {
    co_await NextFrame{};
    t.add("frame");
  }
}

// Has no end of its own, so only a stop or the end of its owner tears it down.
Routine forever(Trace& t) {
  FrameEnd end(t);
  for (;;) {
    co_await NextFrame{};
    t.add("tick");
  }
}

void UpdateStarter::Update() {
  if (Time::frameCount() == frame_) {
    StartCoroutine(frames(trace_, 1));
  }
}

Routine instant(Trace& t) {
  FrameEnd end(t);
  t.add("instant");
  // Makes this a coroutine although it never waits.
  co_return;
}

Routine inner(Trace& t) {
  FrameEnd end(t);
  t.add("inner begins");
  co_await WaitForSeconds{0.5f};
  t.add("inner ends");
}

// Covers a nested routine that waits, one that finishes without waiting, and a second wait after
// both.
Routine outer(Trace& t) {
  FrameEnd end(t);
  t.add("outer begins");
  co_await inner(t);
  t.add("outer resumes");
  co_await instant(t);
  co_await inner(t);
  t.add("outer ends");
}

Routine waitFor(Trace& t, RoutineHandle other) {
  FrameEnd end(t);
  co_await WaitForRoutine{other};
  t.add("waited");
}

Routine stopsAll(Trace& t, Component& host) {
  FrameEnd end(t);
  co_await WaitForSeconds{0.25f};
  t.add("stopping");
  // This routine belongs to the same host, so it stops itself while it is running. The code up to
  // the next co_await still runs; "after stop" must never be recorded.
  host.StopAllCoroutines();
  co_await NextFrame{};
  t.add("after stop");
}

// The handle comes by reference because it doesn't exist until StartCoroutine returns. The first
// wait gives the caller time to assign it before it is read.
Routine stopsSelf(Trace& t, Component& host, RoutineHandle& self) {
  FrameEnd end(t);
  co_await NextFrame{};
  host.StopCoroutine(self);
  co_await NextFrame{};
  t.add("after stop");
}

// The children start before this routine's first wait, so the scheduler takes them in while the
// call that starts the spawner is still in progress.
Routine spawner(Trace& t, Component& host, int count) {
  FrameEnd end(t);
  for (int i = 0; i < count; ++i) {
    host.StartCoroutine(waitSeconds(t, 0.25f, "child"));
  }
  co_await NextFrame{};
  t.add("spawner done");
}

// Waits first (a frame, or seconds), then starts `count` children that each wait 0.25 s.
Routine lateSpawner(Trace& t, Component& host, int count, float seconds) {
  FrameEnd end(t);
  if (seconds > 0) {
    co_await WaitForSeconds{seconds};
  } else {
    co_await NextFrame{};
  }
  for (int i = 0; i < count; ++i) {
    host.StartCoroutine(waitSeconds(t, 0.25f, "child"));
  }
  t.add("spawned");
}

Routine throwsAfterWait(Trace& t) {
  FrameEnd end(t);
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

Routine throwsAtOnce(Trace& t) {
  FrameEnd end(t);
  throw std::runtime_error("at once");
  // Never reached, but needed: without a co_ keyword this would be an ordinary function that
  // throws at the call instead of inside the routine.
  co_return;
}

Routine catchesInner(Trace& t) {
  FrameEnd end(t);
  try {
    co_await throwsAfterWait(t);
  } catch (const std::runtime_error& e) {
    t.add(std::string("caught ") + e.what());
  }
  // This wait stands after the handler because the language doesn't allow co_await inside a catch
  // block.
  co_await NextFrame{};
  t.add("went on");
}

// Records the game time at which it resumed, so a test can check both the order of wake-ups and
// their moment.
Routine recordsOrder(std::vector<int>& order, std::vector<double>& times, int index,
                     float seconds) {
  co_await WaitForSeconds{seconds};
  order.push_back(index);
  times.push_back(Time::timeAsDouble());
}

class RoutineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ComponentRegistry::instance().add<RoutineHost>(); }
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  void step(int frames = 1, double seconds = kFrame) {
    for (int i = 0; i < frames; ++i) {
      engine_.frame(seconds);
    }
  }
  // Empties the list as it returns it, so each check sees only the events since the previous one.
  std::vector<std::string> take() { return std::exchange(trace_.events, {}); }

  // Declared before engine_ so that it is destroyed after it: routines still waiting at the end of
  // a test add to frameEnds while the engine tears them down.
  Trace trace_;
  Engine engine_;
  // This and the next two members each build on the one before, so their order matters. They are
  // set up before SetUp runs, which then clears any log lines made on the way.
  Scene& scene_ = engine_.scenes().replaceWithEmpty("t");
  GameObject& object_ = scene_.createRoot("host");
  RoutineHost& host_ = object_.addComponent<RoutineHost>();
};

struct ScaleCase {
  const char* name;
  float scale;
  int frames;
};

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

// One second of scaled time takes 64 / scale frames: 32 at double speed and 128 at half speed. The
// step to one frame short of that proves the wait doesn't end early.
TEST_P(RoutineScaleTest, WaitForSecondsCountsScaledTime) {
  Time::setTimeScale(GetParam().scale);
  host_.StartCoroutine(waitSeconds(trace_, 1.0f, "done"));
  EXPECT_THAT(take(), ElementsAre("done begins@0"));
  step(GetParam().frames - 1);
  EXPECT_THAT(take(), IsEmpty());
  step();
  EXPECT_THAT(take(), ElementsAre("done@" + std::to_string(GetParam().frames)));
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{"RealTime", 1.0f, 64},
                                           ScaleCase{"DoubleSpeed", 2.0f, 32},
                                           ScaleCase{"HalfSpeed", 0.5f, 128}),
                         support::CaseName{});

// The timed wait makes no progress in the 100 frozen frames, then needs 0.5 s, or 32 frames, and
// so ends in frame 132. The frame waits carry on at scale zero.
TEST_F(RoutineTest, TimeScaleZeroFreezesTimedWaitsButNotFrameWaits) {
  Time::setTimeScale(0.0f);
  host_.StartCoroutine(waitSeconds(trace_, 0.5f, "timed"));
  host_.StartCoroutine(frames(trace_, 3));
  step(100);
  EXPECT_THAT(take(), ElementsAre("timed begins@0", "frame@1", "frame@2", "frame@3"));
  Time::setTimeScale(1.0f);
  step(31);
  EXPECT_THAT(take(), IsEmpty());
  step();
  EXPECT_THAT(take(), ElementsAre("timed@132"));
}

// 32 frames at normal speed cover 0.5 s; the other half second takes 16 frames at double speed,
// hence frame 48.
TEST_F(RoutineTest, TimeScaleChangeMidWaitTakesEffect) {
  host_.StartCoroutine(waitSeconds(trace_, 1.0f, "done"));
  step(32);
  Time::setTimeScale(2.0f);
  step(15);
  EXPECT_THAT(take(), ElementsAre("done begins@0"));
  step();
  EXPECT_THAT(take(), ElementsAre("done@48"));
}

TEST_F(RoutineTest, EveryWaitLastsAtLeastUntilTheNextFrame) {
  step(4);
  // Frame 5 is the next one to run, the same frame in which the three waits below end.
  object_.addComponent<UpdateStarter>(trace_, 5);
  host_.StartCoroutine(waitSeconds(trace_, 0.0f, "zero"));
  host_.StartCoroutine(waitSeconds(trace_, -3.0f, "negative"));
  host_.StartCoroutine(waitSeconds(trace_, std::numeric_limits<float>::quiet_NaN(), "nan"));
  step();
  // Started in frame 5's Update, the one-frame routine resumes in frame 6.
  EXPECT_THAT(take(), ElementsAre("zero begins@4", "negative begins@4", "nan begins@4", "zero@5",
                                  "negative@5", "nan@5"));
  step();
  EXPECT_THAT(take(), ElementsAre("frame@6"));
}

TEST_F(RoutineTest, InfiniteWaitNeverEndsAndCanStillBeStopped) {
  const RoutineHandle handle =
      host_.StartCoroutine(waitSeconds(trace_, std::numeric_limits<float>::infinity(), "never"));
  // 75 s of game time pass without ending the wait.
  step(300, 0.25);
  EXPECT_THAT(take(), ElementsAre("never begins@0"));
  EXPECT_TRUE(host_.isRunning(handle));
  host_.StopCoroutine(handle);
  EXPECT_FALSE(host_.isRunning(handle));
  // The frame is torn down within StopCoroutine, without another step.
  EXPECT_EQ(trace_.frameEnds, 1);
}

// Going in and out of nested routines costs no frames: when inner ends in frame 32, outer resumes,
// instant runs and the second inner begins, all in that frame.
TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  host_.StartCoroutine(outer(trace_));
  step(64);
  EXPECT_THAT(take(),
              ElementsAre("outer begins@0", "inner begins@0", "inner ends@32", "outer resumes@32",
                          "instant@32", "inner begins@32", "inner ends@64", "outer ends@64"));
  // One for outer, two for inner and one for instant.
  EXPECT_EQ(trace_.frameEnds, 4);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppingAnOuterRoutineTearsDownTheNestedOneToo) {
  const RoutineHandle handle = host_.StartCoroutine(outer(trace_));
  step(10);
  host_.StopCoroutine(handle);
  step(100);
  EXPECT_THAT(take(), ElementsAre("outer begins@0", "inner begins@0"));
  // Both outer and the inner it was waiting for are gone, though only the outer one had a handle.
  EXPECT_EQ(trace_.frameEnds, 2);
}

TEST_F(RoutineTest, WaitForRoutineResumesOnceTheOtherEnds) {
  const RoutineHandle first = host_.StartCoroutine(waitSeconds(trace_, 0.5f, "first"));
  host_.StartCoroutine(waitFor(trace_, first));
  step(32);
  EXPECT_THAT(take(), ElementsAre("first begins@0", "first@32"));
  step();
  // The waiting routine goes on one frame after the other has ended, not in the same frame.
  EXPECT_THAT(take(), ElementsAre("waited@33"));
}

TEST_F(RoutineTest, WaitForRoutineEndsWhenTheOtherIsStoppedOrAlreadyOver) {
  const RoutineHandle first = host_.StartCoroutine(waitSeconds(trace_, 10.0f, "first"));
  host_.StartCoroutine(waitFor(trace_, first));
  step(5);
  host_.StopCoroutine(first);
  step();
  EXPECT_THAT(take(), ElementsAre("first begins@0", "waited@6"));
  // A routine that is already over and an empty handle give nothing to wait for, so both routines
  // run to their end inside StartCoroutine, still in frame 6.
  host_.StartCoroutine(waitFor(trace_, first));
  host_.StartCoroutine(waitFor(trace_, RoutineHandle{}));
  EXPECT_THAT(take(), ElementsAre("waited@6", "waited@6"));
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutineAndOnlyForItsOwner) {
  const RoutineHandle stopped = host_.StartCoroutine(waitSeconds(trace_, 0.5f, "stopped"));
  const RoutineHandle kept = host_.StartCoroutine(waitSeconds(trace_, 0.5f, "kept"));
  RoutineHost& stranger = scene_.createRoot("stranger").addComponent<RoutineHost>();
  // Has no effect, as the routine belongs to another component. Stopping the same routine twice
  // below is harmless too.
  stranger.StopCoroutine(kept);
  host_.StopCoroutine(stopped);
  host_.StopCoroutine(stopped);
  EXPECT_FALSE(host_.isRunning(stopped));
  EXPECT_TRUE(host_.isRunning(kept));
  EXPECT_EQ(trace_.frameEnds, 1);
  step(32);
  EXPECT_THAT(take(), ElementsAre("stopped begins@0", "kept begins@0", "kept@32"));
  EXPECT_FALSE(host_.isRunning(kept));
}

TEST_F(RoutineTest, StopAllCoroutinesFromInsideARoutineEndsItAtItsNextWait) {
  RoutineHost& other = scene_.createRoot("other").addComponent<RoutineHost>();
  host_.StartCoroutine(stopsAll(trace_, host_));
  host_.StartCoroutine(waitSeconds(trace_, 1.0f, "same host"));
  other.StartCoroutine(waitSeconds(trace_, 1.0f, "other host"));
  step(100);
  // 0.25 s is 16 frames. The stop reaches the waiting routine on the same host but not the one on
  // the other host, which ends after its full 64 frames.
  EXPECT_THAT(take(), ElementsAre("same host begins@0", "other host begins@0", "stopping@16",
                                  "other host@64"));
  EXPECT_EQ(trace_.frameEnds, 3);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineOnItselfEndsItAtItsNextWait) {
  RoutineHandle self;
  self = host_.StartCoroutine(stopsSelf(trace_, host_, self));
  step(5);
  EXPECT_FALSE(host_.isRunning(self));
  EXPECT_THAT(take(), IsEmpty());
  EXPECT_EQ(trace_.frameEnds, 1);
}

TEST_F(RoutineTest, DeactivatingAnObjectStopsTheRoutinesOfItsSubtree) {
  RoutineHost& child = object_.addChild("child").addComponent<RoutineHost>();
  host_.StartCoroutine(forever(trace_));
  const RoutineHandle childRoutine = child.StartCoroutine(forever(trace_));
  step(2);
  // Deactivating the parent also ends routines owned by components on its children, at once.
  object_.setActive(false);
  EXPECT_FALSE(child.isRunning(childRoutine));
  EXPECT_EQ(trace_.frameEnds, 2);
  // Activating the object again doesn't bring the routines back, so no tick follows frame 2.
  object_.setActive(true);
  step(3);
  EXPECT_THAT(take(), ElementsAre("tick@1", "tick@1", "tick@2", "tick@2"));
}

TEST_F(RoutineTest, DestroyingAComponentStopsItsRoutinesAtTheEndOfTheFrame) {
  host_.StartCoroutine(forever(trace_));
  step(2);
  // Takes effect at the end of the next frame, so the routine still gets its turn in frame 3.
  Destroy(host_);
  step();
  EXPECT_EQ(trace_.frameEnds, 1);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
  step(2);
  EXPECT_THAT(take(), ElementsAre("tick@1", "tick@2", "tick@3"));
}

TEST_F(RoutineTest, DisablingAComponentKeepsItsRoutinesRunning) {
  // Unlike an inactive object, a disabled component can both start routines and keep them running.
  host_.setEnabled(false);
  host_.StartCoroutine(frames(trace_, 2));
  step(2);
  EXPECT_THAT(take(), ElementsAre("frame@1", "frame@2"));
}

TEST_F(RoutineTest, RoutineStartingManyOthersGoesOnSafely) {
  // Enough starts to move the scheduler's records while the spawner is running.
  host_.StartCoroutine(spawner(trace_, host_, 200));
  EXPECT_EQ(engine_.routines().runningCount(), 201u);
  step(16);
  const std::vector<std::string> events = take();
  // 200 children beginning, the spawner finishing, and 200 children ending.
  ASSERT_EQ(events.size(), 401u);
  EXPECT_EQ(events[0], "child begins@0");
  EXPECT_EQ(events[200], "spawner done@1");
  EXPECT_EQ(events[201], "child@16");
  EXPECT_EQ(trace_.frameEnds, 201);
}

TEST_F(RoutineTest, RoutinesResumedTogetherThatStartManyOthersAllGoOn) {
  // Resumed from a frame wait and from a timed wait, each in a batch with others, while their
  // starts move the scheduler's records and the lists that batch holds.
  for (int i = 0; i < 4; ++i) {
    host_.StartCoroutine(lateSpawner(trace_, host_, 300, 0.0f));
    host_.StartCoroutine(lateSpawner(trace_, host_, 300, 2 * kFrame));
  }
  step(1);
  // The four spawners on a frame wait have finished and left 300 children each; the four on a
  // timed wait of two frames are still waiting.
  EXPECT_EQ(engine_.routines().runningCount(), 4u * 300 + 4);
  step(1);
  EXPECT_EQ(engine_.routines().runningCount(), 8u * 300);
  step(20);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
  EXPECT_EQ(trace_.frameEnds, 8 * 300 + 8);
  const std::vector<std::string> events = take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "spawned@1"), 4);
  EXPECT_EQ(std::count(events.begin(), events.end(), "spawned@2"), 4);
  // Children wait 0.25 s, or 16 frames, so those started in frame 1 end in 17 and those started in
  // frame 2 end in 18.
  EXPECT_EQ(std::count(events.begin(), events.end(), "child@17"), 4 * 300);
  EXPECT_EQ(std::count(events.begin(), events.end(), "child@18"), 4 * 300);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
  const RoutineHandle failing = host_.StartCoroutine(throwsAfterWait(trace_));
  host_.StartCoroutine(frames(trace_, 2));
  step(2);
  EXPECT_FALSE(host_.isRunning(failing));
  EXPECT_EQ(Log::count("A routine of RoutineHost stopped on an exception: boom"), 1u);
  EXPECT_THAT(take(), ElementsAre("frame@1", "frame@2"));
  EXPECT_EQ(trace_.frameEnds, 2);

  const RoutineHandle atOnce = host_.StartCoroutine(throwsAtOnce(trace_));
  // The routine fails before its first wait, inside StartCoroutine, which logs the exception
  // rather than passing it on to the caller.
  EXPECT_FALSE(host_.isRunning(atOnce));
  EXPECT_TRUE(Log::contains("A routine of RoutineHost stopped on an exception: at once"));
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

// An exception leaves the nested routine through the co_await of the outer one. As it is caught
// there, nothing is logged and the outer routine goes on.
TEST_F(RoutineTest, ExceptionOfANestedRoutineReachesTheOuterOne) {
  host_.StartCoroutine(catchesInner(trace_));
  step(3);
  EXPECT_THAT(take(), ElementsAre("caught boom@1", "went on@2"));
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedWithOneLine) {
  object_.setActive(false);
  const RoutineHandle handle = host_.StartCoroutine(frames(trace_, 1));
  // The refused start gives an empty handle, and the routine's body never runs.
  EXPECT_FALSE(handle.valid());
  step(2);
  EXPECT_THAT(take(), IsEmpty());
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_EQ(Log::lines()[0].text, "A routine was not started: object \"host\" is inactive");
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, WaitsBeyondTheWheelSpanEndOnTime) {
  host_.StartCoroutine(waitSeconds(trace_, 100.0f, "100s"));
  host_.StartCoroutine(waitSeconds(trace_, 20.0f, "20s"));
  host_.StartCoroutine(waitSeconds(trace_, 16.0f, "16s"));
  host_.StartCoroutine(waitSeconds(trace_, 40.0f, "40s"));
  // At 0.25 s a frame, a wait of 16 s ends in frame 64 and one of 100 s in frame 400. The wait of
  // 30 s added after 20 frames is due at 35 s, which is frame 140.
  step(20, 0.25);
  host_.StartCoroutine(waitSeconds(trace_, 30.0f, "30s from 5s"));
  step(380, 0.25);
  EXPECT_THAT(take(), ElementsAre("100s begins@0", "20s begins@0", "16s begins@0", "40s begins@0",
                                  "30s from 5s begins@20", "16s@64", "20s@80", "30s from 5s@140",
                                  "40s@160", "100s@400"));
}

TEST_F(RoutineTest, FrameLongerThanTheWheelSpanStillEndsDueWaits) {
  host_.StartCoroutine(waitSeconds(trace_, 20.0f, "20s"));
  host_.StartCoroutine(waitSeconds(trace_, 40.0f, "40s"));
  host_.StartCoroutine(waitSeconds(trace_, 3.0f, "3s"));
  // 25 s of game time a frame.
  Time::setTimeScale(100.0f);
  step(1, 0.25);
  // Both waits that fall due in frame 1 end in the order of their due times, 3 s before 20 s,
  // although they were started the other way round.
  EXPECT_THAT(take(), ElementsAre("20s begins@0", "40s begins@0", "3s begins@0", "3s@1", "20s@1"));
  step(1, 0.25);
  EXPECT_THAT(take(), ElementsAre("40s@2"));
}

// Wake times are 1 ms apart, so about 17 routines fall due in one frame and must still resume in
// order. The last is due at 9.999 s, well within the 700 frames, which cover about 11.7 s.
TEST_F(RoutineTest, TenThousandRoutinesEndInOrderEachInItsFrame) {
  constexpr int kCount = 10000;
  std::vector<int> order;
  std::vector<double> times;
  order.reserve(kCount);
  times.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    host_.StartCoroutine(recordsOrder(order, times, i, 0.001f * static_cast<float>(i)));
  }
  EXPECT_EQ(engine_.routines().runningCount(), static_cast<std::size_t>(kCount));
  step(700, 1.0 / 60.0);
  ASSERT_EQ(order.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
    // Repeats the float computation used at the start, so that rounding in it doesn't count as a
    // timing error.
    const double wake = static_cast<double>(0.001f * static_cast<float>(i));
    const double at = times[static_cast<std::size_t>(i)];
    // Resumed in the first frame that reached its wake time, and no earlier than the next frame.
    ASSERT_GE(at, std::max(wake, 1.0 / 60.0) - 1e-9) << i;
    // The frame before must lie ahead of the due time. Routine 0 is due at once but can resume no
    // sooner than frame 1, hence the max.
    ASSERT_LT(at - 1.0 / 60.0, std::max(wake, 1.0 / 60.0) + 1e-9) << i;
  }
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace engine
