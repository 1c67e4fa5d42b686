#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/kits/ad_service.h"

namespace game {

// The game's only contact with the advertising service: initialises it, keeps one ad of each
// kind and logs every event the service reports. Survives scene loads; the first scene holds it,
// so one exists for the whole run.
class AdNetworkController : public engine::Component {
 public:
  ENGINE_CLASS(AdNetworkController);
  static inline AdNetworkController* THIS = nullptr;

  std::string BannerAdID;
  std::string InterstitalAdID;
  std::string RewardedVideoAdID;

  std::shared_ptr<engine::BannerView> bannerView;
  std::shared_ptr<engine::InterstitialAd> interstitialAd;
  std::shared_ptr<engine::RewardedAd> rewardedAd;

  void Start() override;
  void OnDestroy() override;

  void RequestBannerAd();
  void ShowBannerAD();
  void DestroyBannerAd();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void RequestAndLoadRewardedAd();
  void ShowRewardedAd();
  bool CheckRewardedAd();

 private:
  // Whether the scene on show wants a banner: set by ShowBannerAD, cleared by DestroyBannerAd.
  bool bannerPlaced_ = false;

  void dropBanner();
};

}  // namespace game
