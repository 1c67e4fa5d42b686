/*
 * Plays the part of an ad network inside the frame loop. Calls on an ad go through a weak link to
 * the shared Core, which changes that ad's state; the per-frame tick then counts down loads and
 * the rewarded video and raises the matching events. One full-screen slot and one banner slot
 * decide what is up, and refreshScreen() derives the AdScreen snapshot from them after each state
 * change. State and snapshot are updated before an ad's event is raised, so handlers may call
 * straight back in.
 */
#include "platform/kits/local_ad_service.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/ui/ui_screen.h"

namespace engine {
namespace local_ads {

enum class Kind { Banner, Interstitial, Rewarded };
// A load runs Idle, Loading, then Loaded or Failed. Full-screen ads go on to Showing and Used,
// while a banner stays Loaded when visible. A new load may start from any state but Showing and
// Destroyed, and nothing leaves Destroyed.
enum class State { Idle, Loading, Loaded, Failed, Showing, Used, Destroyed };

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Banner:
      return "banner";
    case Kind::Interstitial:
      return "interstitial";
    case Kind::Rewarded:
      return "rewarded ad";
  }
  return "ad";
}

// The service's side of one ad: its state and the way back to the caller's event handlers.
struct Ad : std::enable_shared_from_this<Ad> {
  Ad(std::weak_ptr<LocalAdService::Core> owner, Kind adKind, std::string adUnit)
      : core(std::move(owner)), kind(adKind), unit(std::move(adUnit)) {}
  virtual ~Ad() = default;

  virtual void raiseLoaded() = 0;
  virtual void raiseFailedToLoad(const AdError& error) = 0;
  virtual void raiseOpening() = 0;
  virtual void raiseClosed() = 0;
  // Empty by default because rewarded ads have no such event; likewise only rewarded ads override
  // raiseReward().
  virtual void raiseLeavingApplication() {}
  virtual void raiseReward(const AdReward&) {}

  // Weak, so an ad a caller still holds does not keep the service's state alive; once that is
  // gone, withCore() skips the call.
  std::weak_ptr<LocalAdService::Core> core;
  Kind kind;
  std::string unit;
  State state = State::Idle;
  AdPosition position = AdPosition::Bottom;
  // Kept apart from the state, so a banner can be hidden before its load finishes and then stays
  // off screen.
  bool hidden = false;
  float loadSecondsLeft = 0;
  float videoSecondsLeft = 0;
  // Stops the tick from paying again on later frames, since a finished video stays up until it is
  // closed.
  bool rewardPaid = false;
};

}  // namespace local_ads

using local_ads::Ad;
using local_ads::Kind;
using local_ads::State;

struct LocalAdService::Core {
  Core(Engine& host, AdBehaviourSettings settings) : engine(host), behaviour(std::move(settings)) {}

  const AdKindBehaviour& behaviourOf(Kind kind) const {
    switch (kind) {
      case Kind::Banner:
        return behaviour.banner;
      case Kind::Interstitial:
        return behaviour.interstitial;
      case Kind::Rewarded:
        break;
    }
    return behaviour.rewarded;
  }

  // Stores only a weak reference: the caller owns the ad, and the tick drops the entry once the ad
  // is gone.
  template <class T>
  std::shared_ptr<T> track(std::shared_ptr<T> ad) {
    ads.push_back(ad);
    return ad;
  }

  // Loading an ad that is already Loaded gives up the old one, so a visible banner disappears
  // until the new load succeeds. Loading again while Loading restarts the countdown.
  void load(Ad& ad, const AdRequest& request) {
    if (ad.state == State::Destroyed || ad.state == State::Showing) {
      Log::warning(std::string("Ad service: ") + kindName(ad.kind) + " " + ad.unit +
                   (ad.state == State::Destroyed ? " was destroyed" : " is on screen") +
                   "; load ignored");
      return;
    }
    lastRequest = request;
    ad.state = State::Loading;
    // The delay is fixed here, but finishLoad() reads the fill setting at the end, so a change of
    // behaviour in between affects the outcome and not the wait.
    ad.loadSecondsLeft = behaviourOf(ad.kind).loadDelaySeconds;
    std::string extras;
    // Joins the pairs for the log: a=1 and b=2 become "a=1, b=2".
    for (const auto& [key, value] : request.extras) {
      extras += (extras.empty() ? "" : ", ") + key + "=" + value;
    }
    Log::info(std::string("Ad service: loading ") + kindName(ad.kind) + " " + ad.unit +
              " (child-directed: " + (request.tagForChildDirectedTreatment ? "yes" : "no") +
              ", extras: " + (extras.empty() ? "none" : extras) + ")");
    refreshScreen();
  }

  void finishLoad(Ad& ad) {
    if (behaviourOf(ad.kind).fill) {
      ad.state = State::Loaded;
      // There is one banner slot, and the banner that loaded last takes it. A hidden one leaves
      // the slot alone until its show() claims it.
      if (ad.kind == Kind::Banner && !ad.hidden) {
        banner = ad.weak_from_this();
      }
      refreshScreen();
      ad.raiseLoaded();
    } else {
      ad.state = State::Failed;
      refreshScreen();
      ad.raiseFailedToLoad(AdError{kErrorNoFill, behaviour.noFillMessage});
    }
  }

  // Puts a loaded full-screen ad up; false when another one is up.
  bool open(Ad& ad) {
    // Both full-screen kinds share this slot. The ad's own state is not checked here, so callers
    // must make sure it is Loaded first.
    if (fullScreen) {
      return false;
    }
    ad.state = State::Showing;
    ad.videoSecondsLeft = behaviour.rewardedVideoSeconds;
    ad.rewardPaid = false;
    fullScreen = ad.shared_from_this();
    // Pauses only when the application is still running, and remembers having done so; otherwise
    // takeDown() would lift a pause that somebody else had set.
    if (pauseOnBackground && !engine.applicationPaused()) {
      pausedApplication = true;
      engine.setApplicationPaused(true);
    }
    refreshScreen();
    ad.raiseOpening();
    return true;
  }

  // Takes the full-screen ad down; the caller raises what follows.
  std::shared_ptr<Ad> takeDown() {
    // Emptying the slot first lets a handler of the closed event open another ad. The local
    // pointer may be the last owner, so it is returned to keep the ad alive for that event.
    std::shared_ptr<Ad> ad = std::move(fullScreen);
    fullScreen.reset();
    if (ad && ad->state == State::Showing) {
      // A shown ad is spent: show() refuses it until it has been loaded again.
      ad->state = State::Used;
    }
    if (pausedApplication) {
      pausedApplication = false;
      engine.setApplicationPaused(false);
    }
    refreshScreen();
    return ad;
  }

  void destroy(Ad& ad) {
    if (ad.state == State::Destroyed) {
      return;
    }
    // An ad on screen has to leave the slot first, which also lifts the pause it caused. No closed
    // event is raised on this path.
    if (fullScreen.get() == &ad) {
      takeDown();
    }
    ad.state = State::Destroyed;
    refreshScreen();
  }

  void tick(float seconds) {
    if (!pendingInitializations.empty()) {
      std::vector<std::function<void()>> callbacks;
      // Taking the list out first means a callback that calls initialize() again is queued for the
      // next frame instead of changing the list being walked.
      callbacks.swap(pendingInitializations);
      initialized = true;
      for (auto& callback : callbacks) {
        // Real services call back on a thread of their own; doing the same keeps callers
        // honest about posting their follow-up to the main thread. Joining at once keeps a run
        // repeatable.
        std::thread worker(std::move(callback));
        worker.join();
      }
    }
    std::erase_if(ads, [](const std::weak_ptr<Ad>& ad) { return ad.expired(); });
    // Ads made by the handlers below start counting from the next frame.
    const std::size_t count = ads.size();
    // Walks by index because a handler may create ads and so reallocate the vector, which would
    // invalidate iterators. Entries are erased only above, so the indices below count stay valid.
    for (std::size_t i = 0; i < count; ++i) {
      // The strong reference keeps the ad alive even if its own handler drops the caller's last
      // one.
      std::shared_ptr<Ad> ad = ads[i].lock();
      if (ad && ad->state == State::Loading) {
        // With a delay of 0.5 and frames of 0.2 seconds, the remainder goes 0.3, 0.1, -0.1 and the
        // load finishes on the third tick.
        ad->loadSecondsLeft -= seconds;
        if (ad->loadSecondsLeft <= 0) {
          finishLoad(*ad);
        }
      }
    }
    // A 5 second video at 0.5 seconds a frame pays on the tenth tick. Closing the ad earlier
    // empties the slot, so no reward follows.
    if (fullScreen && fullScreen->kind == Kind::Rewarded && !fullScreen->rewardPaid) {
      // A copy, since the reward handler may close the ad and clear the slot while the ad is still
      // in use here.
      std::shared_ptr<Ad> ad = fullScreen;
      ad->videoSecondsLeft = std::max(0.0f, ad->videoSecondsLeft - seconds);
      if (ad->videoSecondsLeft <= 0) {
        ad->rewardPaid = true;
        refreshScreen();
        ad->raiseReward(AdReward{behaviour.rewardAmount, behaviour.rewardType});
      }
    }
    // Run every frame even without a state change, to follow a resized screen and to drop a banner
    // whose last owner let go of it.
    refreshScreen();
  }

  // Rebuilds the whole snapshot from the slots and ad states, clearing what is not shown. Code
  // that changes either has to call it, or screen() stays stale until the next tick.
  void refreshScreen() {
    const std::shared_ptr<Ad> shown = banner.lock();
    screen.bannerVisible = shown && shown->state == State::Loaded && !shown->hidden;
    if (screen.bannerVisible) {
      const auto width = static_cast<float>(UiScreen::width());
      const int screenHeight = UiScreen::height();
      // Smart-banner heights by screen height, as handsets pick them.
      const float height = screenHeight <= 400 ? 32.0f : screenHeight <= 720 ? 50.0f : 90.0f;
      // The origin is at the bottom, so a top banner is placed by subtraction: a screen 720 high
      // gives a height of 50 and y = 670.
      const float y =
          shown->position == AdPosition::Bottom ? 0.0f : static_cast<float>(screenHeight) - height;
      screen.bannerRect = Rect(0, y, width, height);
      screen.bannerAdUnitId = shown->unit;
    } else {
      screen.bannerRect = Rect();
      screen.bannerAdUnitId.clear();
    }
    if (fullScreen) {
      screen.fullScreen = fullScreen->kind == Kind::Rewarded ? FullScreenAd::RewardedVideo
                                                             : FullScreenAd::Interstitial;
      screen.fullScreenAdUnitId = fullScreen->unit;
      screen.secondsLeft = fullScreen->kind == Kind::Rewarded ? fullScreen->videoSecondsLeft : 0;
      // Offered from the start, even while a rewarded video still has time left.
      screen.closeButton = true;
    } else {
      screen.fullScreen = FullScreenAd::None;
      screen.fullScreenAdUnitId.clear();
      screen.secondsLeft = 0;
      screen.closeButton = false;
    }
  }

  Engine& engine;
  AdBehaviourSettings behaviour;
  AdRequest lastRequest;
  bool initialized = false;
  bool pauseOnBackground = false;
  bool pausedApplication = false;
  std::vector<std::function<void()>> pendingInitializations;
  std::vector<std::weak_ptr<Ad>> ads;
  // The one strong reference to an ad: it stays up until taken down, even if the caller has
  // dropped it.
  std::shared_ptr<Ad> fullScreen;
  std::weak_ptr<Ad> banner;
  AdScreen screen;
};

namespace local_ads {
namespace {

using Core = LocalAdService::Core;

// Runs the action at once, holding Core alive until it returns; does nothing when the service has
// gone.
template <class F>
void withCore(const Ad& ad, F&& action) {
  if (std::shared_ptr<Core> core = ad.core.lock()) {
    action(*core);
  }
}

// The loading and the common events, the same for every kind of ad.
template <class Public>
class LocalAd : public Public, public Ad {
 public:
  LocalAd(std::weak_ptr<Core> owner, Kind adKind, std::string adUnit)
      : Ad(std::move(owner), adKind, std::move(adUnit)) {}

  const std::string& adUnitId() const override { return unit; }
  void loadAd(const AdRequest& request) override {
    withCore(*this, [&](Core& c) { c.load(*this, request); });
  }
  bool isLoaded() const override { return state == State::Loaded; }

  // The events belong to a base that depends on the template parameter, so they are found only
  // through this->.
  void raiseLoaded() override { this->onAdLoaded.raise(); }
  void raiseFailedToLoad(const AdError& error) override { this->onAdFailedToLoad.raise(error); }
  void raiseOpening() override { this->onAdOpening.raise(); }
  void raiseClosed() override { this->onAdClosed.raise(); }
};

class Banner final : public LocalAd<BannerView> {
 public:
  Banner(std::weak_ptr<Core> owner, std::string adUnit, AdPosition at)
      : LocalAd(std::move(owner), Kind::Banner, std::move(adUnit)) {
    position = at;
  }

  // Also clears the hidden flag before the load is done, so the banner appears as soon as it
  // loads. A loaded banner takes the slot from any other.
  void show() override {
    withCore(*this, [&](Core& c) {
      if (state == State::Destroyed) {
        return;
      }
      hidden = false;
      if (state == State::Loaded) {
        c.banner = weak_from_this();
      }
      c.refreshScreen();
    });
  }
  // The state stays Loaded, so a later show() brings the banner back without a new load.
  void hide() override {
    withCore(*this, [&](Core& c) {
      hidden = true;
      c.refreshScreen();
    });
  }
  void destroy() override {
    withCore(*this, [&](Core& c) { c.destroy(*this); });
  }

  void raiseLeavingApplication() override { onAdLeavingApplication.raise(); }
};

class Interstitial final : public LocalAd<InterstitialAd> {
 public:
  Interstitial(std::weak_ptr<Core> owner, std::string adUnit)
      : LocalAd(std::move(owner), Kind::Interstitial, std::move(adUnit)) {}

  void show() override {
    // Keeps the ad alive through the call, as an opening handler may drop the last outside
    // reference. This requires the ad to be owned by a shared_ptr, as the create methods ensure.
    const std::shared_ptr<Ad> self = shared_from_this();
    withCore(*this, [&](Core& c) {
      if (state != State::Loaded) {
        Log::info("Ad service: interstitial " + unit + " is not loaded; nothing shown");
      } else if (!c.open(*this)) {
        Log::info("Ad service: another ad is on screen; interstitial " + unit + " not shown");
      }
    });
  }
  void destroy() override {
    withCore(*this, [&](Core& c) { c.destroy(*this); });
  }

  void raiseLeavingApplication() override { onAdLeavingApplication.raise(); }
};

// Unlike an interstitial, which only logs a refused show(), this one reports the refusal to the
// caller as an event with an error code.
class Rewarded final : public LocalAd<RewardedAd> {
 public:
  Rewarded(std::weak_ptr<Core> owner, std::string adUnit)
      : LocalAd(std::move(owner), Kind::Rewarded, std::move(adUnit)) {}

  void show() override {
    const std::shared_ptr<Ad> self = shared_from_this();
    withCore(*this, [&](Core& c) {
      if (state != State::Loaded) {
        onAdFailedToShow.raise(
            AdError{LocalAdService::kErrorNotReady, "The rewarded ad is not loaded"});
      } else if (!c.open(*this)) {
        onAdFailedToShow.raise(
            AdError{LocalAdService::kErrorAlreadyShowing, "Another ad is on screen"});
      }
    });
  }

  void raiseReward(const AdReward& reward) override { onUserEarnedReward.raise(reward); }
};

}  // namespace
}  // namespace local_ads

LocalAdService::LocalAdService(Engine& engine, AdBehaviourSettings behaviour)
    : engine_(engine), core_(std::make_shared<Core>(engine, std::move(behaviour))) {
  engine_.addSystem(FrameStage::Input, SystemOrder::AdService, *this);
}

LocalAdService::~LocalAdService() {
  // Without this, an application paused by an ad still on screen would stay paused after the
  // service is gone.
  if (core_->pausedApplication) {
    engine_.setApplicationPaused(false);
  }
  engine_.removeSystem(*this);
}

void LocalAdService::initialize(std::function<void()> onComplete) {
  // An empty callback becomes a no-op: the entry must still be queued for the tick to set the
  // initialized flag, and calling an empty std::function on the worker thread would throw and end
  // the program.
  core_->pendingInitializations.push_back(onComplete ? std::move(onComplete) : [] {});
}

void LocalAdService::setPauseOnBackground(bool pause) {
  core_->pauseOnBackground = pause;
}

// The requested size is ignored; refreshScreen() picks the height from the screen.
std::shared_ptr<BannerView> LocalAdService::createBanner(std::string adUnitId, AdSize,
                                                         AdPosition position) {
  return core_->track(std::make_shared<local_ads::Banner>(core_, std::move(adUnitId), position));
}

std::shared_ptr<InterstitialAd> LocalAdService::createInterstitial(std::string adUnitId) {
  return core_->track(std::make_shared<local_ads::Interstitial>(core_, std::move(adUnitId)));
}

std::shared_ptr<RewardedAd> LocalAdService::createRewarded(std::string adUnitId) {
  return core_->track(std::make_shared<local_ads::Rewarded>(core_, std::move(adUnitId)));
}

bool LocalAdService::initialized() const {
  return core_->initialized;
}

bool LocalAdService::pauseOnBackground() const {
  return core_->pauseOnBackground;
}

// An ad already on screen keeps the video length it opened with, but its reward is read when it is
// paid.
void LocalAdService::setBehaviour(const AdBehaviourSettings& behaviour) {
  core_->behaviour = behaviour;
}

const AdBehaviourSettings& LocalAdService::behaviour() const {
  return core_->behaviour;
}

const AdRequest& LocalAdService::lastRequest() const {
  return core_->lastRequest;
}

const AdScreen& LocalAdService::screen() const {
  return core_->screen;
}

bool LocalAdService::closeShownAd() {
  std::shared_ptr<Ad> ad = core_->takeDown();
  if (!ad) {
    return false;
  }
  // Raised after the slot is free and the pause lifted, so the handler can show the next ad right
  // away.
  ad->raiseClosed();
  return true;
}

// The interstitial stays up after the tap; closing it is a separate step. A rewarded video does
// not react.
bool LocalAdService::clickShownAd() {
  const std::shared_ptr<Ad> ad = core_->fullScreen;
  if (!ad || ad->kind != Kind::Interstitial) {
    return false;
  }
  ad->raiseLeavingApplication();
  return true;
}

bool LocalAdService::clickBanner() {
  const std::shared_ptr<Ad> ad = core_->banner.lock();
  // The snapshot may be older than the banner's last owner, so the pointer is checked as well.
  if (!core_->screen.bannerVisible || !ad) {
    return false;
  }
  ad->raiseOpening();
  ad->raiseLeavingApplication();
  ad->raiseClosed();
  return true;
}

void LocalAdService::runStage(FrameStage) {
  core_->tick(engine_.clock().unscaledDeltaTime());
}

}  // namespace engine
