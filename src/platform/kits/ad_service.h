#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A list of handlers that an ad raises one event through, in the order they were added.
template <class... Args>
class AdEvent {
 public:
  void add(std::function<void(Args...)> handler) {
    if (handler) {
      handlers_.push_back(std::move(handler));
    }
  }
  void clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  // Handlers added while the event is raised hear from the next raise on. Each handler runs from
  // a copy, so one may add or clear handlers safely.
  void raise(Args... args) const {
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
      const std::function<void(Args...)> handler = handlers_[i];
      handler(args...);
    }
  }

 private:
  std::vector<std::function<void(Args...)>> handlers_;
};

// What one load asks of the service, built afresh for every load.
struct AdRequest {
  bool tagForChildDirectedTreatment = false;
  std::vector<std::pair<std::string, std::string>> extras;

  AdRequest& addExtra(std::string key, std::string value) {
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
};

// Why a load or a show failed.
struct AdError {
  int code = 0;
  std::string message;

  // "Code: <code>, Message: <message>", the text form of the failure.
  std::string toString() const;
};

struct AdReward {
  double amount = 0;
  std::string type;
};

enum class AdSize {
  // Full screen width, a height the service picks for the screen.
  SmartBanner,
};

enum class AdPosition { Top, Bottom };

// What every kind of ad offers: its ad unit, a load, showing it, and the events of a load and a
// showing.
class AdObject {
 public:
  virtual ~AdObject() = default;

  virtual const std::string& adUnitId() const = 0;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;

  AdEvent<> onAdLoaded;
  AdEvent<const AdError&> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;
};

// A strip ad that stays on screen over the game. Once loaded it shows unless hidden.
class BannerView : public AdObject {
 public:
  virtual void hide() = 0;
  // Takes the banner off the screen for good; it raises no event after this.
  virtual void destroy() = 0;

  AdEvent<> onAdLeavingApplication;
};

// A full-screen ad that the player closes. It shows once per load; show does nothing unless it
// is loaded.
class InterstitialAd : public AdObject {
 public:
  virtual void destroy() = 0;

  AdEvent<> onAdLeavingApplication;
};

// A full-screen video that pays a reward when watched to its end. It shows once per load;
// showing one that is not loaded raises onAdFailedToShow.
class RewardedAd : public AdObject {
 public:
  AdEvent<const AdError&> onAdFailedToShow;
  AdEvent<const AdReward&> onUserEarnedReward;
};

// The advertising service. Ads are shared between the caller and the service: an ad the caller
// drops is forgotten, except one that is on screen, which stays until it is closed. Events are
// raised on the main thread; the initialisation callback may come from any thread, so it should
// only post its follow-up to the MainThreadDispatcher.
class AdService {
 public:
  virtual ~AdService() = default;

  virtual void initialize(std::function<void()> onComplete) = 0;
  // Whether the application counts as paused while a full-screen ad covers it.
  virtual void setPauseOnBackground(bool pause) = 0;

  virtual std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewarded(std::string adUnitId) = 0;
};

}  // namespace engine
