/*
 * Drives the local ad service through initialising, loading, showing, clicking, closing and
 * dropping ads. A test creates an ad, hooks it up with listen(), asks for a load and then steps
 * the engine with frames() or seconds(), since loads finish and videos run as frames pass.
 * Showing, clicking and closing act at once and are checked with no frame in between. Events
 * gather as text in events_, where ElementsAre checks their order and that no others came, while
 * ads.screen() tells what is on display.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kit_test_support.h"
#include "platform/kits/local_ad_service.h"
#include "platform/kits/main_thread_dispatcher.h"

namespace engine {
namespace {

using kits_test::EngineTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each kind its own delay so that loads asked for together finish in a known order: at 60
// frames a second, 0.1, 0.2 and 0.3 s are 6, 12 and 18 frames. These delays also set the shortest
// wait a test can use.
AdBehaviourSettings quickAds(bool fill) {
  AdBehaviourSettings behaviour;
  behaviour.banner = {fill, 0.1f};
  behaviour.interstitial = {fill, 0.2f};
  behaviour.rewarded = {fill, 0.3f};
  behaviour.noFillMessage = "nothing to show";
  behaviour.rewardedVideoSeconds = 1.0f;
  behaviour.rewardAmount = 2.5;
  behaviour.rewardType = "coins";
  return behaviour;
}

AdRequest gameRequest() {
  AdRequest request;
  request.tagForChildDirectedTreatment = false;
  request.addExtra("color_bg", "9B30FF");
  return request;
}

class PauseRecorder final : public Component {
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

class AdServiceTest : public EngineTest {
 protected:
  // Subscribes to the events the ad type has, so one helper serves all three kinds. The handlers
  // run long after listen() returns, so kind is captured by value; they also reach events_ through
  // this, so the fixture must outlive any ad that can still raise events.
  template <class Ad>
  void listen(Ad& ad, const std::string& kind) {
    ad.onAdLoaded.add([this, kind] { events_.push_back(kind + " loaded"); });
    ad.onAdFailedToLoad.add(
        [this, kind](const AdError& e) { events_.push_back(kind + " failed: " + e.message); });
    ad.onAdOpening.add([this, kind] { events_.push_back(kind + " opening"); });
    ad.onAdClosed.add([this, kind] { events_.push_back(kind + " closed"); });
    // Each requires check drops its block at compile time for an ad type without that event.
    // onAdFailedToShow sits under the reward check, so it is recorded just for ads that give
    // rewards.
    if constexpr (requires { ad.onAdLeavingApplication; }) {
      ad.onAdLeavingApplication.add([this, kind] { events_.push_back(kind + " left"); });
    }
    if constexpr (requires { ad.onUserEarnedReward; }) {
      ad.onAdFailedToShow.add([this, kind](const AdError& e) {
        events_.push_back(kind + " failed to show: " + e.message);
      });
      ad.onUserEarnedReward.add([this, kind](const AdReward& r) {
        // std::to_string prints six decimals, so an amount of 2.5 becomes "2.500000".
        events_.push_back(kind + " reward " + std::to_string(r.amount) + " " + r.type);
      });
    }
  }

  std::vector<std::string> events_;
};

// The completion callback runs on a thread other than the one stepping frames, so it hands its
// follow-up to the dispatcher. Frame 1 runs the callback and leaves the post pending; frame 2 runs
// the post, hence completedFrame is 2.
TEST_F(AdServiceTest, InitialisationCallbackPostsItsFollowUpToTheNextFrame) {
  MainThreadDispatcher dispatcher(engine_);
  LocalAdService ads(engine_, quickAds(true));
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id callbackThread;
  std::int64_t completedFrame = -1;
  ads.initialize([&] {
    callbackThread = std::this_thread::get_id();
    dispatcher.post([&] { completedFrame = Time::frameCount(); });
  });
  EXPECT_FALSE(ads.initialized());
  frames(1);
  EXPECT_TRUE(ads.initialized());
  // callbackThread is a plain variable, so reading it here relies on the callback having finished
  // before frames(1) returned.
  EXPECT_NE(callbackThread, mainThread);
  EXPECT_EQ(completedFrame, -1);
  EXPECT_EQ(dispatcher.pendingCount(), 1u);
  frames(1);
  EXPECT_EQ(completedFrame, 2);
  EXPECT_EQ(dispatcher.pendingCount(), 0u);
}

TEST_F(AdServiceTest, FilledAdsRaiseTheirEventsInOrder) {
  LocalAdService ads(engine_, quickAds(true));
  auto banner = ads.createBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  auto interstitial = ads.createInterstitial("unit-i");
  auto rewarded = ads.createRewarded("unit-r");
  listen(*banner, "banner");
  listen(*interstitial, "interstitial");
  listen(*rewarded, "rewarded");
  banner->loadAd(gameRequest());
  interstitial->loadAd(gameRequest());
  rewarded->loadAd(gameRequest());
  EXPECT_FALSE(interstitial->isLoaded());
  EXPECT_FALSE(ads.screen().bannerVisible);

  seconds(0.5);
  EXPECT_THAT(events_, ElementsAre("banner loaded", "interstitial loaded", "rewarded loaded"));
  EXPECT_TRUE(banner->isLoaded() && interstitial->isLoaded() && rewarded->isLoaded());
  EXPECT_TRUE(ads.screen().bannerVisible);
  EXPECT_EQ(ads.screen().bannerRect, Rect(0, 0, 1280, 50));
  EXPECT_EQ(ads.screen().bannerAdUnitId, "unit-b");
  // Extras do not add up across loads: three requests were made with one pair each, and the last
  // request still holds one.
  EXPECT_EQ(ads.lastRequest().extras.size(), 1u);
  EXPECT_EQ(ads.lastRequest().extras[0].second, "9B30FF");

  events_.clear();
  interstitial->show();
  EXPECT_EQ(ads.screen().fullScreen, FullScreenAd::Interstitial);
  EXPECT_EQ(ads.screen().fullScreenAdUnitId, "unit-i");
  EXPECT_TRUE(ads.screen().closeButton);
  EXPECT_FALSE(interstitial->isLoaded());
  EXPECT_TRUE(ads.clickShownAd());
  EXPECT_TRUE(ads.closeShownAd());
  EXPECT_EQ(ads.screen().fullScreen, FullScreenAd::None);
  EXPECT_FALSE(ads.closeShownAd());

  rewarded->show();
  EXPECT_EQ(ads.screen().fullScreen, FullScreenAd::RewardedVideo);
  EXPECT_FLOAT_EQ(ads.screen().secondsLeft, 1.0f);
  seconds(0.5);
  EXPECT_NEAR(ads.screen().secondsLeft, 0.5f, 0.02f);
  // 36 more frames bring the playing time to 1.1 s, past the 1 s video. The countdown stops at
  // zero instead of reaching -0.1, and the reward comes once, before the close.
  seconds(0.6);
  EXPECT_EQ(ads.screen().secondsLeft, 0.0f);
  EXPECT_TRUE(ads.closeShownAd());

  EXPECT_TRUE(ads.clickBanner());
  EXPECT_THAT(events_,
              ElementsAre("interstitial opening", "interstitial left", "interstitial closed",
                          "rewarded opening", "rewarded reward 2.500000 coins", "rewarded closed",
                          "banner opening", "banner left", "banner closed"));
}

TEST_F(AdServiceTest, NoFillReportsTheFailureAndNothingShows) {
  LocalAdService ads(engine_, quickAds(false));
  auto banner = ads.createBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  auto interstitial = ads.createInterstitial("unit-i");
  auto rewarded = ads.createRewarded("unit-r");
  listen(*banner, "banner");
  listen(*interstitial, "interstitial");
  listen(*rewarded, "rewarded");
  banner->loadAd(gameRequest());
  interstitial->loadAd(gameRequest());
  rewarded->loadAd(gameRequest());
  seconds(0.5);
  EXPECT_THAT(events_,
              ElementsAre("banner failed: nothing to show", "interstitial failed: nothing to show",
                          "rewarded failed: nothing to show"));
  EXPECT_FALSE(banner->isLoaded() || interstitial->isLoaded() || rewarded->isLoaded());
  EXPECT_FALSE(ads.screen().bannerVisible);
  // A failed load stays failed: nothing loads again by itself.
  events_.clear();
  seconds(2);
  EXPECT_THAT(events_, IsEmpty());
  EXPECT_EQ(AdError({LocalAdService::kErrorNoFill, "nothing to show"}).toString(),
            "Code: 3, Message: nothing to show");
}

TEST_F(AdServiceTest, ShowingAnAdThatIsNotLoaded) {
  LocalAdService ads(engine_, quickAds(true));
  auto interstitial = ads.createInterstitial("unit-i");
  auto rewarded = ads.createRewarded("unit-r");
  listen(*interstitial, "interstitial");
  listen(*rewarded, "rewarded");

  // The two kinds answer differently: the interstitial just logs, while the rewarded ad raises its
  // failed-to-show event. The interstitial is tried once before its load and once during it, which
  // makes the log count 2.
  interstitial->show();
  rewarded->show();
  interstitial->loadAd(gameRequest());
  interstitial->show();  // still loading
  EXPECT_EQ(ads.screen().fullScreen, FullScreenAd::None);
  EXPECT_THAT(events_, ElementsAre("rewarded failed to show: The rewarded ad is not loaded"));
  EXPECT_EQ(Log::count("Ad service: interstitial unit-i is not loaded; nothing shown"), 2u);

  // Shown once, an ad is spent until it loads again.
  seconds(0.5);
  interstitial->show();
  ads.closeShownAd();
  events_.clear();
  interstitial->show();
  EXPECT_THAT(events_, IsEmpty());
  EXPECT_EQ(ads.screen().fullScreen, FullScreenAd::None);
}

TEST_F(AdServiceTest, ASecondInitialisationLoadsAFreshSet) {
  LocalAdService ads(engine_, quickAds(true));
  int completions = 0;
  auto loadSet = [&] {
    auto interstitial = ads.createInterstitial("unit-i");
    interstitial->loadAd(gameRequest());
    return interstitial;
  };
  ads.initialize([&] { ++completions; });
  frames(1);
  auto first = loadSet();
  seconds(0.3);
  first->show();
  ads.closeShownAd();
  EXPECT_FALSE(first->isLoaded());

  ads.initialize([&] { ++completions; });
  frames(1);
  EXPECT_EQ(completions, 2);
  auto second = loadSet();
  seconds(0.3);
  EXPECT_TRUE(second->isLoaded());
  // Both objects use the same unit id, yet the new load does not revive the spent first one.
  EXPECT_FALSE(first->isLoaded());
  second->show();
  EXPECT_EQ(ads.screen().fullScreen, FullScreenAd::Interstitial);
}

TEST_F(AdServiceTest, BannerShowHideAndDestroy) {
  LocalAdService ads(engine_, quickAds(true));
  auto banner = ads.createBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  listen(*banner, "banner");
  // Hiding before the load is remembered: the banner loads after 6 frames but stays off screen
  // until show().
  banner->hide();
  banner->loadAd(gameRequest());
  seconds(0.2);
  EXPECT_TRUE(banner->isLoaded());
  EXPECT_FALSE(ads.screen().bannerVisible);
  banner->show();
  EXPECT_TRUE(ads.screen().bannerVisible);
  banner->hide();
  EXPECT_FALSE(ads.screen().bannerVisible);
  banner->show();
  banner->destroy();
  EXPECT_FALSE(ads.screen().bannerVisible);
  // destroy() is final: the show and load after it bring nothing back, so the single "banner
  // loaded" stems from the first load.
  banner->show();
  banner->loadAd(gameRequest());
  seconds(0.2);
  EXPECT_FALSE(ads.screen().bannerVisible);
  EXPECT_FALSE(ads.clickBanner());
  EXPECT_THAT(events_, ElementsAre("banner loaded"));
}

TEST_F(AdServiceTest, FullScreenAdsPauseTheApplicationWhenAsked) {
  LocalAdService ads(engine_, quickAds(true));
  auto& recorder = engine_.scenes().activeScene().createRoot("R").addComponent<PauseRecorder>();
  auto interstitial = ads.createInterstitial("unit-i");
  interstitial->loadAd(gameRequest());
  seconds(0.3);
  interstitial->show();
  ads.closeShownAd();
  EXPECT_THAT(recorder.calls, IsEmpty());

  ads.setPauseOnBackground(true);
  interstitial->loadAd(gameRequest());
  seconds(0.3);
  interstitial->show();
  // show() pauses and closeShownAd() resumes before returning; no frame runs between those calls
  // and these checks.
  EXPECT_TRUE(engine_.applicationPaused());
  ads.closeShownAd();
  EXPECT_FALSE(engine_.applicationPaused());
  EXPECT_THAT(recorder.calls, ElementsAre(true, false));
}

TEST_F(AdServiceTest, AdsLoadAndPlayWhileTheGameIsPaused) {
  LocalAdService ads(engine_, quickAds(true));
  // Scaled game time stands still from here, so the 0.3 s load and the 1 s video can finish only
  // on unscaled time.
  Time::setTimeScale(0);
  auto rewarded = ads.createRewarded("unit-r");
  listen(*rewarded, "rewarded");
  rewarded->loadAd(gameRequest());
  seconds(0.4);
  rewarded->show();
  seconds(1.1);
  EXPECT_THAT(events_,
              ElementsAre("rewarded loaded", "rewarded opening", "rewarded reward 2.500000 coins"));
}

TEST_F(AdServiceTest, DroppedAdsAndAGoneServiceStayQuiet) {
  std::shared_ptr<InterstitialAd> kept;
  {
    LocalAdService ads(engine_, quickAds(true));
    auto dropped = ads.createInterstitial("unit-a");
    listen(*dropped, "dropped");
    dropped->loadAd(gameRequest());
    // Lets the ad go while its 0.2 s load is pending; the 18 frames below run past that moment and
    // no handler may fire.
    dropped.reset();
    kept = ads.createInterstitial("unit-b");
    listen(*kept, "kept");
    seconds(0.3);
    EXPECT_THAT(events_, IsEmpty());
  }
  // The service was destroyed with the block above, so the ad must cope without it: no event and
  // no load, even after 30 frames.
  kept->loadAd(gameRequest());
  kept->show();
  frames(30);
  EXPECT_THAT(events_, IsEmpty());
  EXPECT_FALSE(kept->isLoaded());
}

TEST_F(AdServiceTest, AdsMayBeDroppedFromTheirOwnHandlers) {
  LocalAdService ads(engine_, quickAds(true));
  std::shared_ptr<InterstitialAd> ad = ads.createInterstitial("unit-i");
  ad->onAdLoaded.add([&] { ad->show(); });
  // Gives up the test's pointer while the ad's own show() is still running, itself called from
  // onAdLoaded. The service has to keep the ad on screen regardless, as the close below returns
  // true. The handlers capture ad by reference because a copied shared_ptr would make the ad own
  // itself and never be freed.
  ad->onAdOpening.add([&] { ad.reset(); });
  ad->loadAd(gameRequest());
  seconds(0.3);
  EXPECT_EQ(ad, nullptr);
  EXPECT_EQ(ads.screen().fullScreen, FullScreenAd::Interstitial);
  EXPECT_TRUE(ads.closeShownAd());
}

}  // namespace
}  // namespace engine
