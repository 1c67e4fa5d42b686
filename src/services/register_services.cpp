#include "services/register_services.h"

#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "services/ad_network_controller.h"
#include "services/ads_controller.h"
#include "services/analytics_script.h"

namespace game {

void registerServicesComponents() {
  auto& registry = engine::ComponentRegistry::instance();
  registry.declare<AdsController>("AdsController")
      .field("Icon", &AdsController::Icon)
      .operation("ShowInterstitialAd", &AdsController::ShowInterstitialAd)
      .operation("ShowRewardedAD", &AdsController::ShowRewardedAD)
      .operation("RateUS", &AdsController::RateUS)
      .operation("ShareUS", &AdsController::ShareUS)
      .operation("PrivacyPolicy", &AdsController::PrivacyPolicy)
      .operation("BrackwaterButton", &AdsController::BrackwaterButton)
      .operation("GamesClick", &AdsController::GamesClick);
  registry.declare<AdNetworkController>("AdNetworkController")
      .field("BannerAdID", &AdNetworkController::BannerAdID)
      .field("InterstitalAdID", &AdNetworkController::InterstitalAdID)
      .field("RewardedVideoAdID", &AdNetworkController::RewardedVideoAdID)
      .operation("RequestBannerAd", &AdNetworkController::RequestBannerAd)
      .operation("ShowBannerAD", &AdNetworkController::ShowBannerAD)
      .operation("DestroyBannerAd", &AdNetworkController::DestroyBannerAd)
      .operation("RequestAndLoadInterstitialAd", &AdNetworkController::RequestAndLoadInterstitialAd)
      .operation("ShowInterstitialAd", &AdNetworkController::ShowInterstitialAd)
      .operation("RequestAndLoadRewardedAd", &AdNetworkController::RequestAndLoadRewardedAd)
      .operation("ShowRewardedAd", &AdNetworkController::ShowRewardedAd);
  registry.declare<AnalyticsScript>("AnalyticsScript");
}

}  // namespace game
