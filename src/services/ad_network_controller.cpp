/*
 * Start publishes the component in THIS, fills in missing ad ids and initialises the ad service,
 * whose callback moves to the main thread and requests one ad of each kind. A request makes a new
 * ad, attaches handlers that log its events and then loads it; the Show methods work on the ad
 * held at that moment. bannerPlaced_ records whether a banner is wanted, apart from whether one
 * exists, so calls made while the service is still starting decide what remains once it is ready.
 * Without a service, requests return early and load nothing.
 */
#include "services/ad_network_controller.h"

#include <sstream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/kits/app_services.h"
#include "platform/kits/kit_settings.h"
#include "platform/kits/main_thread_dispatcher.h"

namespace game {
namespace {

// The service behind engine::AppServices::ads() on this build.
constexpr const char* kAdNetwork = "Local ad service";

// The banner, the interstitial and the rewarded ad all load with this request, so a change to the
// tag or the extras reaches all three.
engine::AdRequest newRequest() {
  engine::AdRequest request;
  request.tagForChildDirectedTreatment = false;
  request.addExtra("color_bg", "9B30FF");
  return request;
}

// A double in its shortest default text form ("1", "2.5").
std::string amountText(double amount) {
  std::ostringstream text;
  text << amount;
  return text.str();
}

void log(const std::string& line) {
  engine::Log::info(line);
}

}  // namespace

void AdNetworkController::Start() {
  // Set before the service is looked up, so callers find the component even when there is no
  // service; its methods then cope with the null ads themselves.
  THIS = this;
  engine::DontDestroyOnLoad(gameObject());
  const engine::AdUnitSettings& units = engine::KitSettings::active().adUnits;
  // Ids left empty in the scene come from the kit settings, the one place a release sets them.
  if (BannerAdID.empty()) {
    BannerAdID = units.banner;
  }
  // Each id falls back separately: a scene may set one and take the other two from the settings.
  if (InterstitalAdID.empty()) {
    InterstitalAdID = units.interstitial;
  }
  if (RewardedVideoAdID.empty()) {
    RewardedVideoAdID = units.rewarded;
  }
  engine::AdService* service = engine::AppServices::ads();
  if (service == nullptr) {
    return;
  }
  service->setPauseOnBackground(true);
  // The callback may run after this component is gone, so it carries a handle instead of `this`.
  // The handle is resolved only in the posted step, on the main thread, and a destroyed component
  // ends the step there.
  const engine::Handle<AdNetworkController> self(this);
  service->initialize([self] {
    // Called on a service thread: only hand the follow-up to the main thread.
    engine::MainThreadDispatcher* dispatcher = engine::AppServices::dispatcher();
    if (dispatcher == nullptr) {
      return;
    }
    dispatcher->post([self] {
      AdNetworkController* controller = self.get();
      if (controller == nullptr || controller->isDestroyed()) {
        return;
      }
      log("Initialization complete");
      // Replaces a banner that ShowBannerAD may have made during start-up. RequestBannerAd leaves
      // bannerPlaced_ alone, so the test below still sees what the scene asked for.
      controller->RequestBannerAd();
      // The scene on show may have removed the banner while the service was starting (only
      // the chapter screen and the armory show one): this one must not appear there.
      if (!controller->bannerPlaced_) {
        controller->DestroyBannerAd();
      }
      controller->RequestAndLoadInterstitialAd();
      controller->RequestAndLoadRewardedAd();
    });
  });
}

void AdNetworkController::OnDestroy() {
  // Only the current holder clears the pointer; if a later component has started, THIS is already
  // its own and must stay.
  if (THIS == this) {
    THIS = nullptr;
  }
  // The ads belong to this component; a banner must not outlive it on screen.
  dropBanner();
}

void AdNetworkController::RequestBannerAd() {
  log("Requesting Banner Ad.");
  log(std::string(kAdNetwork) + ": test banner ad requested");
  // The old banner has to go first: assigning over bannerView would merely release this reference,
  // without the hide and destroy calls. It goes even when there is no service to make a new one.
  dropBanner();
  engine::AdService* service = engine::AppServices::ads();
  if (service == nullptr) {
    return;
  }
  bannerView =
      service->createBanner(BannerAdID, engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
  if (bannerView == nullptr) {
    return;
  }
  // Handlers are attached before loadAd, so an event raised during the load finds them in place.
  bannerView->onAdLoaded.add([] { log("HandleAdLoaded event received."); });
  bannerView->onAdFailedToLoad.add([](const engine::AdError& error) {
    log("HandleFailedToReceiveAd event received with message: " + error.message);
  });
  bannerView->onAdOpening.add([] { log("HandleAdOpened event received"); });
  bannerView->onAdClosed.add([] { log("HandleAdClosed event received"); });
  bannerView->onAdLeavingApplication.add([] { log("HandleAdLeftApplication event received"); });
  bannerView->loadAd(newRequest());
}

void AdNetworkController::ShowBannerAD() {
  // Recorded before either branch, so the wish stands even if no banner can be made yet; the step
  // after initialisation reads it and keeps its banner.
  bannerPlaced_ = true;
  if (bannerView != nullptr) {
    bannerView->show();
  } else {
    RequestBannerAd();
  }
}

void AdNetworkController::DestroyBannerAd() {
  // Clearing the flag matters even with no banner held: a start-up still under way then drops the
  // one it requests.
  bannerPlaced_ = false;
  dropBanner();
}

void AdNetworkController::dropBanner() {
  if (bannerView == nullptr) {
    return;
  }
  bannerView->hide();
  bannerView->destroy();
  // The pointer must end up null, or the next ShowBannerAD would show a destroyed banner instead
  // of requesting a new one. The null test above makes repeated calls harmless.
  bannerView.reset();
}

void AdNetworkController::RequestAndLoadInterstitialAd() {
  log("Requesting Interstitial Ad.");
  // The old ad is destroyed before the service is checked, so without a service none is held and
  // ShowInterstitialAd logs that it is not ready.
  if (interstitialAd != nullptr) {
    interstitialAd->destroy();
    interstitialAd.reset();
  }
  engine::AdService* service = engine::AppServices::ads();
  if (service == nullptr) {
    return;
  }
  interstitialAd = service->createInterstitial(InterstitalAdID);
  if (interstitialAd == nullptr) {
    return;
  }
  interstitialAd->onAdLoaded.add([] { log("HandleInterstitialLoaded event received."); });
  interstitialAd->onAdFailedToLoad.add([](const engine::AdError& error) {
    log("HandleInterstitialFailedToLoad event received with message: " + error.message);
  });
  interstitialAd->onAdOpening.add([] { log("HandleInterstitialOpened event received"); });
  interstitialAd->onAdClosed.add([] { log("HandleInterstitialClosed event received"); });
  interstitialAd->onAdLeavingApplication.add(
      [] { log("HandleInterstitialLeftApplication event received"); });
  interstitialAd->loadAd(newRequest());
}

void AdNetworkController::ShowInterstitialAd() {
  // The ad is held from the moment it is requested, so a null test alone is not enough; it may
  // still be loading or have failed. Showing does not request a successor: that takes another call
  // to RequestAndLoadInterstitialAd.
  if (interstitialAd != nullptr && interstitialAd->isLoaded()) {
    interstitialAd->show();
  } else {
    log("Interstitial ad is not ready yet");
  }
}

void AdNetworkController::RequestAndLoadRewardedAd() {
  log("Requesting Rewarded Ad.");
  engine::AdService* service = engine::AppServices::ads();
  if (service == nullptr) {
    return;
  }
  // Assigned before the null test, so a failed creation also lets go of the previous ad and
  // CheckRewardedAd then answers false.
  rewardedAd = service->createRewarded(RewardedVideoAdID);
  if (rewardedAd == nullptr) {
    return;
  }
  rewardedAd->onAdLoaded.add([] { log("User Rewarded"); });
  rewardedAd->onAdFailedToLoad.add([](const engine::AdError& error) {
    log("HandleRewardBasedVideoFailedToLoad event received with message: " + error.toString());
    log(std::string(kAdNetwork) + ": rewarded video failed to load");
  });
  rewardedAd->onAdOpening.add([] { log("HandleRewardBasedVideoOpened event received"); });
  rewardedAd->onAdFailedToShow.add(
      [](const engine::AdError&) { log("HandleRewardBasedVideoLeftApplication event received"); });
  rewardedAd->onAdClosed.add([] { log("HandleRewardBasedVideoClosed event received"); });
  rewardedAd->onUserEarnedReward.add([](const engine::AdReward& reward) {
    log("HandleRewardBasedVideoRewarded event received for " + amountText(reward.amount) + " " +
        reward.type);
    log(std::string(kAdNetwork) + ": rewarded video completed");
  });
  rewardedAd->loadAd(newRequest());
}

void AdNetworkController::ShowRewardedAd() {
  if (rewardedAd != nullptr) {
    rewardedAd->show();
  } else {
    log("Rewarded ad is not ready yet.");
  }
}

// False while the ad is still loading, although rewardedAd is already set by then.
bool AdNetworkController::CheckRewardedAd() {
  return rewardedAd != nullptr && rewardedAd->isLoaded();
}

ENGINE_DESCRIBE(AdNetworkController) {
  c.field(ENGINE_MEMBER(BannerAdID))
      .field(ENGINE_MEMBER(InterstitalAdID))
      .field(ENGINE_MEMBER(RewardedVideoAdID))
      .operation(ENGINE_MEMBER(RequestBannerAd))
      .operation(ENGINE_MEMBER(ShowBannerAD))
      .operation(ENGINE_MEMBER(DestroyBannerAd))
      .operation(ENGINE_MEMBER(RequestAndLoadInterstitialAd))
      .operation(ENGINE_MEMBER(ShowInterstitialAd))
      .operation(ENGINE_MEMBER(RequestAndLoadRewardedAd))
      .operation(ENGINE_MEMBER(ShowRewardedAd));
}

}  // namespace game
