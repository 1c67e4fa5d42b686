/*
 * Handles what a scene needs around play: normal speed and frame rate at start, the ad banner, the
 * navigation buttons and sharing. Start picks the banner by the active scene's build index. The
 * buttons ask for an interstitial and then load a scene. ShareUS first writes the icon to the
 * cache folder and then builds the request, and it can go on with text alone.
 */
#include "campaign/game_manager.h"

#include <filesystem>

#include "campaign/scene_loads.h"
#include "common/game_requests.h"
#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/app_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/png.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/kits/app_services.h"
#include "platform/kits/share_sheet.h"
#include "services/ad_network_controller.h"
#include "services/share_picture.h"
#include "state/game_variables.h"

namespace game {
namespace {

constexpr int kTargetFrameRate = 60;

const std::string& applicationIdentifier() {
  // Static because the function returns a reference: the fallback settings must outlive the call.
  static const engine::AppSettings defaults;
  const engine::AppSettings* settings = engine::AppSettings::current();
  return (settings != nullptr ? *settings : defaults).applicationIdentifier();
}

// The icon as "shared img.png" in the cache folder, replacing the last one; empty when there is
// nothing to attach (logged).
std::filesystem::path writeSharedImage(const engine::SpriteRef& icon) {
  if (!icon) {
    engine::Log::warning("GameManager: no GameIcon set; sharing without a picture");
    return {};
  }
  const engine::Paths* paths = engine::Paths::current();
  if (paths == nullptr) {
    engine::Log::warning("GameManager: no cache folder; sharing without a picture");
    return {};
  }
  const std::filesystem::path file = paths->cacheDir() / GameManager::kSharedImageName;
  const SharePicture picture(icon);
  // A failed write gives the same empty path as a missing icon, and ShareUS then leaves out the
  // attachment.
  if (!engine::writePng(file, picture.image())) {
    return {};
  }
  return file;
}

}  // namespace

void GameManager::Start() {
  engine::Time::setTimeScale(1);
  engine::Engine::current().clock().setTargetFrameRate(kTargetFrameRate);

  // Without an ad controller the banner step is skipped; speed and frame rate are already set by
  // then.
  AdNetworkController* adapter = AdNetworkController::THIS;
  if (adapter == nullptr) {
    return;
  }
  const int scene = engine::Engine::current().scenes().activeBuildIndex();
  // Only the chapter screen and the armory show a banner. Any other scene removes it, so one
  // requested earlier does not stay up.
  if (scene == scenes::kChapterScreen || scene == scenes::kArmory) {
    adapter->RequestBannerAd();
    adapter->ShowBannerAD();
  } else {
    adapter->DestroyBannerAd();
  }
}

void GameManager::Home() {
  playSound("Click");
  requestInterstitial();
  if (isHome) {
    loadThroughTransition(scenes::kMainMenu);
  } else {
    loadDirect(scenes::kMainMenu);
  }
}

void GameManager::LoadArmory() {
  requestInterstitial();
  playSound("Click");
  // Set before the load, so the flag already holds when the armory scene starts.
  GameVariables::HomeCheck = true;
  loadDirect(scenes::kArmory);
}

void GameManager::PlayMusic(const std::string& name) {
  playSound(name);
}

void GameManager::ShareUS() {
  // The picture is written before the share sheet is looked up, so the file is refreshed even
  // where there is no sheet to show.
  const std::filesystem::path picture = writeSharedImage(GameIcon);
  engine::ShareSheet* sheet = engine::AppServices::shareSheet();
  if (sheet == nullptr) {
    return;
  }
  engine::ShareRequest request = sheet->createRequest();
  request.setText("Get Your Game Now From " + applicationIdentifier());
  if (!picture.empty()) {
    request.addFile(picture);
  }
  request.share();
}

ENGINE_DESCRIBE(GameManager) {
  c.field(ENGINE_MEMBER(GameIcon))
      .field(ENGINE_MEMBER(isHome))
      .operation(ENGINE_MEMBER(Home))
      .operation(ENGINE_MEMBER(LoadArmory))
      .operation(ENGINE_MEMBER(PlayMusic))
      .operation(ENGINE_MEMBER(ShareUS));
}

}  // namespace game
