/*
 * Passes the screens' ad requests on to AdNetworkController through its THIS pointer, and turns
 * the rating, sharing and store actions into an opened link or a filled share sheet. Start makes
 * this component the current ad placer and OnDestroy withdraws it. No ad state is kept here: the
 * network controller owns the ads, and the addresses come from the kit settings. When the network
 * controller, link opener or share sheet is absent, the action does nothing.
 */
#include "services/ads_controller.h"

#include "platform/engine/app_settings.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/kits/app_services.h"
#include "platform/kits/kit_settings.h"
#include "platform/kits/share_sheet.h"
#include "platform/kits/url_opener.h"
#include "services/ad_network_controller.h"
#include "services/share_picture.h"

namespace game {
namespace {

std::string applicationIdentifier() {
  const engine::AppSettings* app = engine::AppSettings::current();
  return app != nullptr ? app->applicationIdentifier() : std::string();
}

// Asked for at each use instead of being kept, so an action follows the settings active at that
// moment.
const engine::StoreLinkSettings& links() {
  return engine::KitSettings::active().links;
}

void open(const std::string& address) {
  if (engine::UrlOpener* opener = engine::AppServices::opener()) {
    opener->open(address);
  }
}

// The icon goes on before the text, as the share sheet's request is put together here.
void shareWithIcon(const engine::SpriteRef& icon, const std::string& text) {
  engine::ShareSheet* sheet = engine::AppServices::shareSheet();
  if (sheet == nullptr) {
    return;
  }
  engine::ShareRequest request = sheet->createRequest();
  const SharePicture picture(icon);
  // A null icon gives an empty picture; the share then goes out with its text alone.
  if (picture.empty()) {
    engine::Log::warning("AdsController: no Icon set; sharing without a picture");
  } else {
    request.addImage(picture.image(), "Image.png");
  }
  request.setText(text);
  request.share();
}

}  // namespace

void AdsController::Start() {
  THIS = this;
  // Lets code that knows only the AdPlacer interface ask for ads without depending on this class.
  registerAdPlacer(*this);
}

void AdsController::OnDestroy() {
  // The next scene's controller may start before this one is destroyed. THIS then points to the
  // newer one, and neither it nor the placer registration may be disturbed.
  if (THIS == this) {
    THIS = nullptr;
    withdrawAdPlacer(*this);
  }
}

void AdsController::ShowInterstitialAd() {
  // Null until the network controller has started and again after it is destroyed, so it is read
  // afresh on each call.
  if (AdNetworkController* network = AdNetworkController::THIS) {
    network->ShowInterstitialAd();
  }
}

void AdsController::ShowRewardedAD() {
  if (AdNetworkController* network = AdNetworkController::THIS) {
    network->ShowRewardedAd();
  }
}

// Also false when there is no network controller, so a caller needs no check of its own before
// offering a video.
bool AdsController::VideoAdCheck() {
  AdNetworkController* network = AdNetworkController::THIS;
  return network != nullptr && network->CheckRewardedAd();
}

void AdsController::RateUS() {
  open(engine::StoreLinkSettings::storeAppAddress(applicationIdentifier()));
}

void AdsController::ShareUS() {
  shareWithIcon(Icon, "Get Your Game Now from " + links().storeWebAddress(applicationIdentifier()));
}

void AdsController::PrivacyPolicy() {
  open(links().privacyPolicyAddress);
}

void AdsController::BrackwaterButton() {
  open(links().publisherStoreAddress());
}

void AdsController::GamesClick(const std::string& GameName) {
  playSound("Click");
  // The click has already sounded by now, so an unknown name is heard but shares nothing.
  const engine::OtherGame* game = links().findOtherGame(GameName);
  if (game == nullptr) {
    return;
  }
  engine::Log::info(game->key);
  shareWithIcon(Icon,
                "Get Your Game Now from " + links().storeWebAddress(game->applicationIdentifier));
}

ENGINE_DESCRIBE(AdsController) {
  c.field(ENGINE_MEMBER(Icon))
      .operation(ENGINE_MEMBER(ShowInterstitialAd))
      .operation(ENGINE_MEMBER(ShowRewardedAD))
      .operation(ENGINE_MEMBER(RateUS))
      .operation(ENGINE_MEMBER(ShareUS))
      .operation(ENGINE_MEMBER(PrivacyPolicy))
      .operation(ENGINE_MEMBER(BrackwaterButton))
      .operation(ENGINE_MEMBER(GamesClick));
}

}  // namespace game
