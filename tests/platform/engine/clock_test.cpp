/*
 * Feeds Engine::frame with chosen real durations and reads the outcome through the static Time
 * functions: scaled and unscaled time, clamping, smoothing, and the number of fixed steps per
 * frame. Scaled time follows the time scale and a maximum delta, and fixed steps are paid out of
 * it, while unscaled time follows the real frame length. The remaining tests pin down Random,
 * whose sequence must depend on the seed alone and be the same on every platform.
 */
#include "platform/engine/clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "support/case_name.h"

namespace engine {
namespace {

// Counts fixed steps and checks the delta seen inside them.
class FixedCounter : public Component {
 public:
  void FixedUpdate() override {
    ++steps;
    // Recorded here because deltaTime gives the fixed step length while a fixed step runs, and the
    // frame's own delta outside it.
    deltaInStep = Time::deltaTime();
  }
  int steps = 0;
  float deltaInStep = 0;
};

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  Engine engine_;
  Clock& clock_ = engine_.clock();
};

TEST_F(ClockTest, FramesAdvanceScaledAndUnscaledTime) {
  // 1/64 has an exact binary form, so 64 of them add up to exactly 1.0.
  for (int i = 0; i < 64; ++i) {
    engine_.frame(1.0 / 64.0);
  }
  EXPECT_EQ(Time::frameCount(), 64);
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 1.0);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 64.0f);

  Time::setTimeScale(0.5f);
  // The frame adds 0.25 * 0.5 = 0.125 to scaled time (1.125) and the full 0.25 to unscaled time
  // (1.25).
  engine_.frame(0.25);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 1.125);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.25f);
}

TEST_F(ClockTest, NegativeOrMissingTimeScaleCountsAsZero) {
  Time::setTimeScale(-2.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // NaN fails every ordered comparison, so it needs its own check besides the one for negative
  // values.
  Time::setTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  engine_.frame(0.1);
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.1f);
  EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(ClockTest, BadFrameTimesAdvanceNothing) {
  engine_.frame(0.25);
  // Negative and NaN durations count as frames of zero length. The frame counter still moves on,
  // ending at 3.
  engine_.frame(-1.0);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
  engine_.frame(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.25);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.25f);
  EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(ClockTest, LongFrameIsClampedToTheMaximumDelta) {
  engine_.frame(2.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  // Only the scaled delta is clamped. The unscaled one keeps the true two seconds.
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f);
  clock_.setMaximumDeltaTime(0.1f);
  engine_.frame(0.5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
}

TEST_F(ClockTest, SmoothDeltaTimeFollowsTheFrameTimeGently) {
  engine_.frame(0.02);
  // The first frame has no history to blend with, so its value is taken as it is.
  EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f);
  for (int i = 0; i < 10; ++i) {
    engine_.frame(0.02);
  }
  EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f);
  engine_.frame(0.12);
  EXPECT_GT(Time::smoothDeltaTime(), 0.02f);
  // 0.07 is halfway between 0.02 and 0.12, so one slow frame must move the average by less than
  // half of the jump.
  EXPECT_LT(Time::smoothDeltaTime(), 0.07f);
  for (int i = 0; i < 60; ++i) {
    engine_.frame(0.02);
  }
  EXPECT_NEAR(Time::smoothDeltaTime(), 0.02f, 1e-4f);
}

TEST_F(ClockTest, TimeSinceLevelLoadStartsAgainWithEachScene) {
  for (int i = 0; i < 32; ++i) {
    engine_.frame(1.0 / 64.0);
  }
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.5f);
  engine_.scenes().replaceWithEmpty("next");
  EXPECT_EQ(Time::timeSinceLevelLoad(), 0.0f);
  engine_.frame(1.0 / 64.0);
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 1.0f / 64.0f);
  // 32 frames before the scene change and one after it: only the time since the level load starts
  // again, while the total runs on.
  EXPECT_FLOAT_EQ(Time::time(), 33.0f / 64.0f);
}

// One run of equal frames: the frame length in real seconds, the time scale, how many frames to
// run, and the number of fixed steps expected at the end.
struct FixedCase {
  const char* name;
  double frame;
  float scale;
  int frames;
  int steps;
};

class FixedStepTest : public ClockTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, FixedStepsFollowScaledTime) {
  Scene& scene = engine_.scenes().replaceWithEmpty("t");
  FixedCounter& counter = scene.createRoot("o").addComponent<FixedCounter>();
  Time::setTimeScale(GetParam().scale);
  for (int i = 0; i < GetParam().frames; ++i) {
    engine_.frame(GetParam().frame);
  }
  EXPECT_EQ(counter.steps, GetParam().steps);
  if (counter.steps > 0) {
    EXPECT_FLOAT_EQ(counter.deltaInStep, Time::fixedDeltaTime());
  }
  EXPECT_FALSE(clock_.inFixedStep());
}

// The step is 0.02 s. 60 frames of 1/60 s make one second and so 50 steps, 20 frames of 0.05 s do
// the same, and double speed gives 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStepTest,
    ::testing::Values(FixedCase{"FramesShorterThanAStep", 1.0 / 60.0, 1.0f, 60, 50},
                      FixedCase{"FramesOfTwoAndAHalfSteps", 0.05, 1.0f, 20, 50},
                      FixedCase{"FramesOfOneStep", 0.02, 1.0f, 10, 10},
                      FixedCase{"DoubleSpeed", 1.0 / 60.0, 2.0f, 60, 100},
                      FixedCase{"Frozen", 1.0 / 60.0, 0.0f, 60, 0}),
    support::CaseName{});

TEST_F(ClockTest, StalledFrameRunsABoundedNumberOfFixedSteps) {
  Scene& scene = engine_.scenes().replaceWithEmpty("t");
  FixedCounter& counter = scene.createRoot("o").addComponent<FixedCounter>();
  // Unclamped, this frame would be worth 20 / 3 = 6.67 s, or 333 steps. The maximum delta of 1/3 s
  // allows at most 17 steps of 0.02 s.
  Time::setTimeScale(20.0f);
  engine_.frame(1.0 / 3.0);
  const int first = counter.steps;
  EXPECT_GT(first, 0);
  EXPECT_LE(first, 17);
  // The debt is dropped rather than carried into the next frames.
  Time::setTimeScale(1.0f);
  counter.steps = 0;
  engine_.frame(0.02);
  // One step is due for this frame, and a small remainder may add a second. Carried debt would
  // show up as many more.
  EXPECT_LE(counter.steps, 2);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Random a(1234);
  Random b(1234);
  Random other(4321);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const float va = a.value();
    ASSERT_EQ(va, b.value());
    ASSERT_EQ(a.range(-50, 50), b.range(-50, 50));
    ASSERT_EQ(a.range(-1.5f, 2.5f), b.range(-1.5f, 2.5f));
    differences += va != other.value() ? 1 : 0;
  }
  // A few chance matches between different seeds are allowed, so the limit is a little under 1000.
  EXPECT_GT(differences, 990);
  a.seed(99);
  b.seed(99);
  EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

TEST(RandomTest, SequenceIsPinnedForEveryStandardLibrary) {
  // The Mersenne Twister's first output for its default seed is 3499211612.
  Random r;
  // The top 24 bits are divided by 2^24 - 1, so the result fits a float exactly enough to repeat
  // and can reach 1.0 itself.
  EXPECT_FLOAT_EQ(r.value(), static_cast<float>(3499211612u >> 8) / 16777215.0f);
  // 5489 is the generator's standard default seed, so the first pick uses the output named above:
  // 3499211612 * 100 / 2^32 is 81.47, cut to 81.
  Random picks(5489u);
  std::vector<int> values;
  for (int i = 0; i < 5; ++i) {
    values.push_back(picks.range(0, 100));
  }
  // (output * 100) >> 32 for the first five outputs.
  EXPECT_EQ(values, (std::vector<int>{81, 13, 90, 83, 12}));
}

TEST(RandomTest, ValueStaysInZeroToOne) {
  Random r(7);
  // Both start at the opposite end, so the first draw already moves them.
  float low = 1.0f;
  float high = 0.0f;
  double sum = 0;
  constexpr int kDraws = 200000;
  for (int i = 0; i < kDraws; ++i) {
    const float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    sum += v;
  }
  // About 20 of the 200000 draws should fall within 1e-4 of each end, so missing one would point
  // to a skewed range.
  EXPECT_LT(low, 1e-4f);
  EXPECT_GT(high, 1.0f - 1e-4f);
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, IntegerRangeExcludesItsUpperEnd) {
  Random r(11);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int v = r.range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  // An empty or reversed range returns its first argument instead of failing.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  EXPECT_EQ(r.range(7, 8), 7);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range does not fit in an int, so it has to be computed in a wider or
    // unsigned type.
    const int v = r.range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  Random r(3);
  for (int i = 0; i < 10000; ++i) {
    const float v = r.range(-2.0f, 6.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 6.0f);
    // Unlike the integer form, reversed float ends still give values from the whole interval.
    const float reversed = r.range(6.0f, -2.0f);
    ASSERT_GE(reversed, -2.0f);
    ASSERT_LE(reversed, 6.0f);
  }
  EXPECT_EQ(r.range(4.0f, 4.0f), 4.0f);
}

TEST_F(ClockTest, EngineSeedDrivesTheGenerator) {
  // An engine with no seed set must give the same numbers as a Random seeded with 5489.
  Random same(5489u);
  EXPECT_EQ(engine_.random().value(), same.value());
}

}  // namespace
}  // namespace engine
