/*
 * Drives SceneTransition frame by frame and checks what can be seen from outside: progress, fade
 * alpha, the loading screen and the active scene. Most tests take the shared instance through a
 * helper that gives it short timings, request a scene, and step frames until isLoading() turns
 * false. The scene source of the fixture can be held, which keeps a load unfinished for as long as
 * a test needs. An active build index of -1 means that no listed scene has become active yet.
 */
#include "platform/kits/scene_transition.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit_test_support.h"
#include "platform/engine/ui/canvas.h"

namespace engine {
namespace {

using kits_test::EngineTest;

// Fade out, fade in, minimum loading time. At 60 frames a second that is 6, 6 and 30 frames, about
// 42 for a whole transition, far below the 600-frame limits.
constexpr TransitionSettings kTiming{0.1f, 0.1f, 0.5f};

// Counts how often its object becomes active in the hierarchy, which makes showing the loading
// screen countable.
class EnableCounter final : public Component {
 public:
  void OnEnable() override { ++enables; }
  int enables = 0;
};

class SceneTransitionTest : public EngineTest {
 protected:
  // Sets the timing on each call, so a test about the configured timing has to call
  // SceneTransition::instance() directly.
  SceneTransition& transition() {
    SceneTransition& t = SceneTransition::instance();
    t.setTiming(kTiming);
    return t;
  }

  // Frames until the transition is over; -1 when it is still running after `limit`.
  int runToEnd(SceneTransition& t, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (!t.isLoading()) {
        return i;
      }
    }
    return -1;
  }
};

TEST_F(SceneTransitionTest, RequestsDuringALoadAreIgnoredAndProgressRisesToOne) {
  // Held before the request, so the load cannot finish while the test looks at the middle of the
  // transition.
  scenes_.hold();
  SceneTransition& t = transition();
  t.LoadScene(2);
  t.LoadScene(3);  // same frame: the first request wins
  EXPECT_TRUE(t.isLoading());
  EXPECT_EQ(t.Progress(), 0.0f);

  seconds(0.3);  // faded out; the scene is being read and held there
  ASSERT_TRUE(t.isLoading());
  ASSERT_TRUE(t.loadingScreen()->activeInHierarchy());
  // A request in the middle of a load is dropped, not queued: the scene that ends up active is 2,
  // from the first call.
  t.LoadScene(1);
  frames(30);
  // The held scene keeps progress below 1 however many frames pass, and the old scene stays
  // active.
  EXPECT_LT(t.Progress(), 1.0f);
  EXPECT_EQ(engine_.scenes().activeBuildIndex(), -1);

  scenes_.release();
  engine_.scenes().setBlockingAsyncLoads(true);
  // Starts from the progress reached while held, so a drop at the moment of release would be
  // caught too.
  float last = t.Progress();
  for (int i = 0; i < 600 && t.isLoading(); ++i) {
    frames(1);
    EXPECT_GE(t.Progress(), last);
    last = t.Progress();
  }
  EXPECT_FALSE(t.isLoading());
  EXPECT_EQ(t.Progress(), 1.0f);
  EXPECT_EQ(engine_.scenes().activeBuildIndex(), 2);
  EXPECT_FALSE(t.loadingScreen()->activeInHierarchy());
  EXPECT_EQ(t.fadeAlpha(), 0.0f);
  EXPECT_TRUE(Log::lines().empty());

  // Once it is over, the next request is taken.
  t.LoadScene(3);
  EXPECT_TRUE(t.isLoading());
  EXPECT_EQ(t.Progress(), 0.0f);
  EXPECT_GT(runToEnd(t), 0);
  EXPECT_EQ(engine_.scenes().activeBuildIndex(), 3);
}

TEST_F(SceneTransitionTest, FadesToTheLoadingScreenKeepsItUpAndFadesBackIn) {
  engine_.scenes().setBlockingAsyncLoads(true);
  SceneTransition& t = transition();
  t.LoadScene(1);
  // One frame as the player would see it. The samples are collected first and compared afterwards,
  // since the checks look at changes between neighbouring frames.
  struct Sample {
    bool screen;
    float alpha;
    int scene;
  };
  std::vector<Sample> samples;
  for (int i = 0; i < 600 && t.isLoading(); ++i) {
    frames(1);
    samples.push_back({t.loadingScreen()->activeInHierarchy(), t.fadeAlpha(),
                       engine_.scenes().activeBuildIndex()});
  }
  ASSERT_FALSE(t.isLoading());

  int screenFrames = 0;
  bool screenSeen = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].screen) {
      ++screenFrames;
    }
    if (samples[i].screen && !screenSeen) {
      screenSeen = true;
      // The loading screen comes up behind a full fade, over the old scene.
      EXPECT_EQ(samples[i].alpha, 1.0f);
      EXPECT_EQ(samples[i].scene, -1);
      EXPECT_LT(samples[i - 1].alpha, 1.0f);
    }
    // The first sample has no neighbour before it, so the comparison starts at the second.
    if (i > 0 && samples[i].scene != samples[i - 1].scene) {
      EXPECT_TRUE(samples[i].screen) << "the scene changed behind the loading screen";
    }
  }
  // Up for the minimum time even though the scene was ready on the next frame.
  EXPECT_GE(screenFrames, static_cast<int>(kTiming.minimumLoadingSeconds * 60));
  EXPECT_EQ(samples.back().scene, 1);
  EXPECT_EQ(samples.back().alpha, 0.0f);
  EXPECT_FALSE(samples.back().screen);
  EXPECT_FALSE(
      t.gameObject().transform().find(SceneTransition::kFadeName)->gameObject().activeSelf());
}

TEST_F(SceneTransitionTest, CompletesWhileTheGameIsPaused) {
  engine_.scenes().setBlockingAsyncLoads(true);
  // With a time scale of 0, scaled time stands still. A transition that counted scaled seconds
  // would never leave its fade, and runToEnd would return -1.
  Time::setTimeScale(0);
  SceneTransition& t = transition();
  t.LoadScene(3);
  // 120 frames are two seconds, against the 0.7 s or so that the transition needs.
  EXPECT_GT(runToEnd(t, 120), 0);
  EXPECT_EQ(engine_.scenes().activeBuildIndex(), 3);
  EXPECT_EQ(t.Progress(), 1.0f);
}

TEST_F(SceneTransitionTest, OneInstanceSurvivesLoadsAndASecondDestroysItself) {
  engine_.scenes().setBlockingAsyncLoads(true);
  GameObject& own = engine_.scenes().activeScene().createRoot("Loader");
  // The loading screen is built before the component is added, so the component finds it already
  // there under its expected name.
  GameObject& tip = own.addChild(SceneTransition::kLoadingScreenName).addChild("Tip");
  auto& first = own.addComponent<SceneTransition>();
  EXPECT_EQ(SceneTransition::existing(), &first);
  EXPECT_EQ(&SceneTransition::instance(), &first);
  // The scene's own loading screen is the one used, and it waits hidden.
  EXPECT_EQ(tip.parent(), first.loadingScreen());
  EXPECT_FALSE(first.loadingScreen()->activeSelf());
  EXPECT_NE(own.getComponent<Canvas>(), nullptr);

  GameObject& copy = engine_.scenes().activeScene().createRoot("Copy");
  copy.addComponent<SceneTransition>();
  // The copy is looked up only after a frame has run, which gives its removal time to take effect.
  frames(1);
  EXPECT_EQ(engine_.scenes().findByPath("/Copy"), nullptr);
  EXPECT_EQ(SceneTransition::existing(), &first);

  first.setTiming(kTiming);
  first.LoadScene(2);
  EXPECT_GT(runToEnd(first), 0);
  EXPECT_EQ(engine_.scenes().activeBuildIndex(), 2);
  EXPECT_EQ(SceneTransition::existing(), &first);
  // Comparing addresses shows that the original object survived, not that an equal one was made in
  // its place.
  EXPECT_EQ(engine_.scenes().findByPath("/Loader"), &own);
}

TEST_F(SceneTransitionTest, WhatScenesPutOnTheLoadingScreenWakesForEveryLoad) {
  engine_.scenes().setBlockingAsyncLoads(true);
  SceneTransition& t = transition();
  // The screen is hidden at this point, so adding the counter does not enable it. Two loads then
  // give exactly 2; a screen that stayed up between loads would give 1.
  auto& bar = t.loadingScreen()->addChild("LoadingBar").addComponent<EnableCounter>();
  t.LoadScene(1);
  ASSERT_GT(runToEnd(t), 0);
  t.LoadScene(2);
  ASSERT_GT(runToEnd(t), 0);
  EXPECT_EQ(bar.enables, 2);
  EXPECT_FALSE(bar.gameObject().activeInHierarchy());
}

TEST_F(SceneTransitionTest, SceneOutsideTheBuildListIsRefusedAtOnce) {
  SceneTransition& t = transition();
  t.LoadScene(9);
  EXPECT_FALSE(t.isLoading());
  EXPECT_TRUE(Log::contains("SceneTransition: scene 9 is not in the build list"));
  // A few frames are run to show that the refusal did not start a fade that would only appear
  // later.
  frames(5);
  EXPECT_EQ(t.fadeAlpha(), 0.0f);
  EXPECT_EQ(engine_.scenes().activeBuildIndex(), -1);
}

TEST_F(SceneTransitionTest, TimingComesFromTheKitSettings) {
  KitSettings settings;
  settings.transition = TransitionSettings{0.5f, 0.25f, 2.0f};
  KitSettings::setCurrent(&settings);
  // The timing is copied into a local before the settings are withdrawn. The current settings are
  // a pointer to a local of this test, so it has to be cleared before the test returns.
  const TransitionSettings timing = SceneTransition::instance().timing();
  KitSettings::setCurrent(nullptr);
  EXPECT_EQ(timing.fadeOutSeconds, 0.5f);
  EXPECT_EQ(timing.fadeInSeconds, 0.25f);
  EXPECT_EQ(timing.minimumLoadingSeconds, 2.0f);
}

}  // namespace
}  // namespace engine
