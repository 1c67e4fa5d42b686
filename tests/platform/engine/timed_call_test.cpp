/*
 * Checks at which frame a component's timed calls fire, and when they must not. TimedTarget notes
 * each call as name and frame number in a list owned by the test; step() runs frames of 1/64 s,
 * and take() returns what was noted since the last take. A delay turns into a frame number by
 * multiplying it by 64, so 0.25 s is frame 16 and 0.5 s is frame 32. Operations are found by name,
 * so the classes are registered before a test schedules anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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

// 1/64 s is exact in binary, so frame times land on due times exactly.
constexpr double kFrame = 1.0 / 64.0;

using Calls = std::vector<std::string>;

class TimedTarget : public Component {
 public:
  // Invoke finds methods by the names listed here. WithArgument is listed although timed calls
  // pass no argument, so that its refusal can be tested.
  ENGINE_CLASS(TimedTarget) {
    c.operation(ENGINE_MEMBER(Ping))
        .operation(ENGINE_MEMBER(Pong))
        .operation(ENGINE_MEMBER(StopAll))
        .operation(ENGINE_MEMBER(Again))
        .operation(ENGINE_MEMBER(WithArgument));
  }
  explicit TimedTarget(Calls& calls) : calls_(calls) {}
  void Ping() { note("Ping"); }
  void Pong() { note("Pong"); }
  void StopAll() {
    note("StopAll");
    CancelInvoke();
  }
  // Schedules itself with no delay from inside its own call. If calls added during a frame were
  // still run in that frame, this would never end.
  void Again() {
    note("Again");
    Invoke("Again", 0.0f);
  }
  void WithArgument(int) {}

 private:
  void note(const char* what) { calls_.push_back(what + std::string("@") + frame()); }
  static std::string frame() { return std::to_string(Time::frameCount()); }
  Calls& calls_;
};

// Cancels another component's calls from inside its own timed call.
class Canceller : public Component {
 public:
  ENGINE_CLASS(Canceller) { c.operation(ENGINE_MEMBER(CancelTarget)); }
  void CancelTarget() {
    // The answer is taken at once, while the frame's due calls are still being worked through,
    // because a repeat that has already fired in this frame could wrongly still be counted.
    target->CancelInvoke();
    targetStillInvoking = target->IsInvoking();
  }
  Component* target = nullptr;
  // Starts as true, so a canceller that never ran fails the test.
  bool targetStillInvoking = true;
};

// Schedules a call from its Update in a chosen frame.
class UpdateInvoker : public Component {
 public:
  UpdateInvoker(TimedTarget& target, std::int64_t frame) : target_(target), frame_(frame) {}
  void Update() override {
    if (Time::frameCount() == frame_) {
      target_.Invoke("Ping", 0.0f);
    }
  }

 private:
  TimedTarget& target_;
  std::int64_t frame_;
};

// Has a Ping method but declares no operations, so looking the name up must fail.
class Undeclared : public Component {
 public:
  void Ping() {}
};

class TimedCallTest : public ::testing::Test {
 protected:
  // The scale suite below inherits this, so the same classes are added again when it runs.
  static void SetUpTestSuite() {
    ComponentRegistry::instance().add<TimedTarget>();
    ComponentRegistry::instance().add<Canceller>();
  }
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine_.frame(kFrame);
    }
  }
  Calls take() { return std::exchange(calls_, {}); }

  // Declared first because target_ keeps a reference to it and must not outlive it. The members
  // after it are each built from the one before.
  Calls calls_;
  Engine engine_;
  Scene& scene_ = engine_.scenes().replaceWithEmpty("t");
  GameObject& object_ = scene_.createRoot("target");
  TimedTarget& target_ = object_.addComponent<TimedTarget>(calls_);
};

struct ScaleCase {
  const char* name;
  float scale;
  int frames;
};

class TimedCallScaleTest : public TimedCallTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimedCallScaleTest, InvokeFiresOnceTheDelayOfScaledTimeHasPassed) {
  Time::setTimeScale(GetParam().scale);
  target_.Invoke("Ping", 0.5f);
  EXPECT_TRUE(target_.IsInvoking("Ping"));
  // Stops one frame short to show that the call is not early. At double speed a frame advances
  // 1/32 s, so 0.5 s takes 16 frames; at quarter speed it advances 1/256 s, which makes 128.
  step(GetParam().frames - 1);
  EXPECT_THAT(take(), IsEmpty());
  step();
  EXPECT_THAT(take(), ElementsAre("Ping@" + std::to_string(GetParam().frames)));
  EXPECT_FALSE(target_.IsInvoking());
  step(100);
  EXPECT_THAT(take(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scales, TimedCallScaleTest,
                         ::testing::Values(ScaleCase{"RealTime", 1.0f, 32},
                                           ScaleCase{"DoubleSpeed", 2.0f, 16},
                                           ScaleCase{"QuarterSpeed", 0.25f, 128}),
                         support::CaseName{});

TEST_F(TimedCallTest, TimeScaleZeroHoldsCallsBack) {
  Time::setTimeScale(0.0f);
  target_.Invoke("Ping", 0.25f);
  step(200);
  EXPECT_THAT(take(), IsEmpty());
  EXPECT_TRUE(target_.IsInvoking("Ping"));
  Time::setTimeScale(1.0f);
  step(16);
  // 200 frozen frames plus 16 running ones: the frame counter goes on at scale 0 while scaled time
  // stands still.
  EXPECT_THAT(take(), ElementsAre("Ping@216"));
}

TEST_F(TimedCallTest, CallScheduledInAFrameFiresInALaterOne) {
  step(4);
  object_.addComponent<UpdateInvoker>(target_, 5);
  step();
  EXPECT_THAT(take(), IsEmpty());
  step();
  EXPECT_THAT(take(), ElementsAre("Ping@6"));
}

// 0.2 s is 12.8 frames and so fires in frame 13, although it was scheduled fourth. The two calls
// due at 0.25 s share frame 16 and keep their schedule order, Pong first.
TEST_F(TimedCallTest, CallsDueTogetherFireInDueOrderThenInScheduleOrder) {
  target_.Invoke("Pong", 0.25f);
  target_.Invoke("Ping", 0.25f);
  target_.Invoke("StopAll", 0.5f);
  target_.Invoke("Pong", 0.2f);
  target_.Invoke("Ping", 1.0f);
  step(64);
  // StopAll cancels the last call.
  EXPECT_THAT(take(), ElementsAre("Pong@13", "Pong@16", "Ping@16", "StopAll@32"));
}

TEST_F(TimedCallTest, UnknownOrUnfitNamesAreLoggedWhenScheduled) {
  target_.Invoke("Nope", 0.1f);
  EXPECT_EQ(Log::count("Timed call \"Nope\": TimedTarget has no such operation"), 1u);
  target_.InvokeRepeating("WithArgument", 0.1f, 0.1f);
  EXPECT_TRUE(Log::contains(
      "Timed call \"WithArgument\": TimedTarget takes an argument there, and timed calls pass "
      "none"));
  Undeclared& undeclared = object_.addComponent<Undeclared>();
  undeclared.Invoke("Ping", 0.1f);
  EXPECT_TRUE(Log::contains("Timed call \"Ping\": this component's class has no such operation"));
  // Refused calls are not stored, so the frames run below neither fire them nor log them again.
  EXPECT_EQ(Log::lines().size(), 3u);
  EXPECT_FALSE(target_.IsInvoking());
  EXPECT_FALSE(undeclared.IsInvoking());
  EXPECT_EQ(engine_.timedCalls().size(), 0u);
  step(20);
  EXPECT_EQ(Log::lines().size(), 3u);
}

// NaN compares false with any number, so a stored NaN due time could upset the ordering and block
// calls behind it. Both the delay and the repeat time are checked.
TEST_F(TimedCallTest, DelayThatIsNotANumberIsLoggedAndHoldsNothingUp) {
  target_.Invoke("Pong", std::numeric_limits<float>::quiet_NaN());
  target_.InvokeRepeating("Pong", 0.1f, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Log::count("Timed call \"Pong\": its delay or repeat time is not a number"), 2u);
  target_.Invoke("Ping", 0.25f);
  step(16);
  EXPECT_THAT(take(), ElementsAre("Ping@16"));
}

TEST_F(TimedCallTest, CancelInvokeByNameAndAll) {
  target_.Invoke("Ping", 0.25f);
  target_.Invoke("Pong", 0.25f);
  target_.InvokeRepeating("Ping", 0.5f, 0.5f);
  EXPECT_TRUE(target_.IsInvoking("Ping"));
  EXPECT_TRUE(target_.IsInvoking("Pong"));
  EXPECT_FALSE(target_.IsInvoking("StopAll"));
  EXPECT_FALSE(target_.IsInvoking("Nope"));
  target_.CancelInvoke("Nope");
  // Drops the single call and the repeating one alike. The 32 frames below reach the due times of
  // both.
  target_.CancelInvoke("Ping");
  EXPECT_FALSE(target_.IsInvoking("Ping"));
  EXPECT_TRUE(target_.IsInvoking());
  step(32);
  EXPECT_THAT(take(), ElementsAre("Pong@16"));
  target_.InvokeRepeating("Ping", 0.1f, 0.1f);
  target_.Invoke("Pong", 0.1f);
  target_.CancelInvoke();
  EXPECT_FALSE(target_.IsInvoking());
  step(32);
  EXPECT_THAT(take(), IsEmpty());
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(TimedCallTest, CancellingOneTargetLeavesOthers) {
  Calls otherCalls;
  TimedTarget& other = scene_.createRoot("other").addComponent<TimedTarget>(otherCalls);
  target_.Invoke("Ping", 0.25f);
  other.Invoke("Ping", 0.25f);
  other.CancelInvoke();
  EXPECT_TRUE(target_.IsInvoking("Ping"));
  step(16);
  EXPECT_THAT(take(), ElementsAre("Ping@16"));
  EXPECT_THAT(otherCalls, IsEmpty());
}

TEST_F(TimedCallTest, InvokeRepeatingKeepsItsPeriod) {
  target_.InvokeRepeating("Ping", 0.25f, 0.25f);
  step(64);
  EXPECT_THAT(take(), ElementsAre("Ping@16", "Ping@32", "Ping@48", "Ping@64"));
  EXPECT_TRUE(target_.IsInvoking("Ping"));
}

// A frame of about 15.6 ms spans some 15 periods of 1 ms, but the missed ones are not made up
// within the frame.
TEST_F(TimedCallTest, RepeatShorterThanAFrameFiresOnceAFrame) {
  target_.InvokeRepeating("Ping", 0.0f, 0.001f);
  step(5);
  EXPECT_THAT(take(), ElementsAre("Ping@1", "Ping@2", "Ping@3", "Ping@4", "Ping@5"));
}

TEST_F(TimedCallTest, CallThatReschedulesItselfWithNoDelayFiresOnceAFrame) {
  target_.Invoke("Again", 0.0f);
  step(3);
  EXPECT_THAT(take(), ElementsAre("Again@1", "Again@2", "Again@3"));
}

TEST_F(TimedCallTest, RepeatingCallCanCancelItself) {
  target_.InvokeRepeating("StopAll", 0.25f, 0.25f);
  step(64);
  EXPECT_THAT(take(), ElementsAre("StopAll@16"));
  EXPECT_FALSE(target_.IsInvoking());
}

TEST_F(TimedCallTest, CallFiringLaterInAFrameCancelsOneThatAlreadyFiredThere) {
  // The fast repeat falls behind and fires once a frame; in frame 32 it fires first, then the
  // canceller cancels it and checks that nothing of the target is left.
  target_.InvokeRepeating("Ping", 0.0f, 0.001f);
  Canceller& canceller = scene_.createRoot("canceller").addComponent<Canceller>();
  canceller.target = &target_;
  canceller.Invoke("CancelTarget", 0.5f);
  step(31);
  // Throws away the first 31 frames' calls so that the next check sees frame 32 alone.
  take();
  step();
  EXPECT_THAT(take(), ElementsAre("Ping@32"));
  EXPECT_FALSE(canceller.targetStillInvoking);
  EXPECT_FALSE(target_.IsInvoking());
  step(10);
  EXPECT_THAT(take(), IsEmpty());
}

TEST_F(TimedCallTest, DestroyedTargetsCallsAreDropped) {
  Calls otherCalls;
  GameObject& otherObject = scene_.createRoot("other");
  TimedTarget& other = otherObject.addComponent<TimedTarget>(otherCalls);
  target_.Invoke("Ping", 0.25f);
  target_.InvokeRepeating("Pong", 0.1f, 0.1f);
  other.Invoke("Ping", 0.25f);
  // One target goes as a single component and the other along with its whole object; both ways
  // must empty the queue.
  Destroy(target_);
  Destroy(otherObject);
  step(64);
  EXPECT_THAT(take(), IsEmpty());
  EXPECT_THAT(otherCalls, IsEmpty());
  EXPECT_EQ(engine_.timedCalls().size(), 0u);
}

TEST_F(TimedCallTest, CallsFireWhileTheTargetIsDisabledOrInactive) {
  target_.Invoke("Ping", 0.25f);
  target_.Invoke("Pong", 0.5f);
  target_.setEnabled(false);
  step(16);
  object_.setActive(false);
  step(16);
  EXPECT_THAT(take(), ElementsAre("Ping@16", "Pong@32"));
}

TEST_F(TimedCallTest, SceneLoadDropsTheOldScenesCalls) {
  target_.InvokeRepeating("Ping", 0.1f, 0.1f);
  // target_ belonged to the replaced scene, so the checks from here on use just the call list and
  // the engine.
  engine_.scenes().replaceWithEmpty("next");
  step(64);
  EXPECT_THAT(take(), IsEmpty());
  EXPECT_EQ(engine_.timedCalls().size(), 0u);
}

}  // namespace
}  // namespace engine
