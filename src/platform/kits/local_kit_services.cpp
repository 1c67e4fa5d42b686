/*
 * Builds the desktop services and publishes their addresses in AppServices, then withdraws them on
 * destruction. The dispatcher is built first because analytics keeps a reference to it, and is
 * therefore destroyed after it.
 */
#include "platform/kits/local_kit_services.h"

#include "platform/engine/paths.h"
#include "platform/kits/app_services.h"

namespace engine {

LocalKitServices::LocalKitServices(Engine& engine, const KitSettings& settings, const Paths& paths)
    : dispatcher_(engine),
      ads_(engine, settings.ads),
      analytics_(paths.userDataDir() / LocalAnalytics::kFileName, dispatcher_),
      shareSheet_(paths.userDataDir() / LocalShareSheet::kOutboxFolder, paths.cacheDir()),
      opener_(settings.opener.program, settings.links) {
  // Registered only once every member is built, so nobody can reach a half-built service through
  // AppServices.
  AppServices::setDispatcher(&dispatcher_);
  AppServices::setAds(&ads_);
  AppServices::setAnalytics(&analytics_);
  AppServices::setShareSheet(&shareSheet_);
  AppServices::setOpener(&opener_);
  AppServices::setAndroid(&android_);
}

LocalKitServices::~LocalKitServices() {
  // Only what is still ours: a test may have put a recorder in place meanwhile.
  if (AppServices::dispatcher() == &dispatcher_) {
    AppServices::setDispatcher(nullptr);
  }
  if (AppServices::ads() == &ads_) {
    AppServices::setAds(nullptr);
  }
  if (AppServices::analytics() == &analytics_) {
    AppServices::setAnalytics(nullptr);
  }
  if (AppServices::shareSheet() == &shareSheet_) {
    AppServices::setShareSheet(nullptr);
  }
  if (AppServices::opener() == &opener_) {
    AppServices::setOpener(nullptr);
  }
  if (AppServices::android() == &android_) {
    AppServices::setAndroid(nullptr);
  }
}

}  // namespace engine
