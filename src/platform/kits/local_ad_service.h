#pragma once

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui/rect.h"
#include "platform/kits/ad_service.h"
#include "platform/kits/kit_settings.h"

namespace engine {

enum class FullScreenAd { None, Interstitial, RewardedVideo };

// What the advertising service has on screen, for the renderer to draw and for scripted runs to
// read. Sizes are screen pixels, origin at the lower-left corner.
struct AdScreen {
  bool bannerVisible = false;
  Rect bannerRect;
  std::string bannerAdUnitId;

  FullScreenAd fullScreen = FullScreenAd::None;
  std::string fullScreenAdUnitId;
  // Unscaled seconds until a rewarded video has been watched to its end; 0 once it has.
  float secondsLeft = 0;
  bool closeButton = false;

  // True where a tap lands on an ad rather than on the UI beneath.
  bool covers(Vector2 screenPoint) const {
    return fullScreen != FullScreenAd::None || (bannerVisible && bannerRect.contains(screenPoint));
  }
};

// The advertising service without a network: loads answer after a set delay with an ad or with a
// no-fill failure, as its settings say per kind, and shown ads stay up until closed through
// closeShownAd() (the close button). Time runs unscaled, so ads load and play while the game is
// paused.
class LocalAdService final : public AdService, public FrameSystem {
 public:
  // Error codes of the failures it reports.
  static constexpr int kErrorNotReady = 1;
  static constexpr int kErrorAlreadyShowing = 2;
  static constexpr int kErrorNoFill = 3;

  // Joins the engine's input stage until destroyed; the engine must outlive the service. Ads
  // that callers still hold afterwards do nothing.
  LocalAdService(Engine& engine, AdBehaviourSettings behaviour);
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  // The completion callback comes from a service thread during the next frame.
  void initialize(std::function<void()> onComplete) override;
  void setPauseOnBackground(bool pause) override;
  std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId) override;
  std::shared_ptr<RewardedAd> createRewarded(std::string adUnitId) override;

  bool initialized() const;
  bool pauseOnBackground() const;
  // Applies to loads that finish from now on.
  void setBehaviour(const AdBehaviourSettings& behaviour);
  const AdBehaviourSettings& behaviour() const;
  // The request of the latest load of any ad.
  const AdRequest& lastRequest() const;

  const AdScreen& screen() const;
  // The close button of the full-screen ad; false when none is up.
  bool closeShownAd();
  // A tap on the full-screen interstitial, which would take the player to the advertiser.
  bool clickShownAd();
  // A tap on the banner: it opens, leaves the application and comes back closed.
  bool clickBanner();

  void runStage(FrameStage stage) override;

  // The state the service shares with the ads it made, which outlive it harmlessly.
  struct Core;

 private:
  Engine& engine_;
  std::shared_ptr<Core> core_;
};

}  // namespace engine
