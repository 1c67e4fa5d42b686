#include "platform/kits/app_services.h"

#include "platform/kits/vibrator.h"

namespace engine {
namespace {

struct Installed {
  AdService* ads = nullptr;
  AnalyticsService* analytics = nullptr;
  AndroidRuntime* android = nullptr;
  MainThreadDispatcher* dispatcher = nullptr;
  ShareSheet* shareSheet = nullptr;
  UrlOpener* opener = nullptr;
  Vibrator* vibrator = nullptr;
};

Installed& installed() {
  static Installed services;
  return services;
}

}  // namespace

AdService* AppServices::ads() {
  return installed().ads;
}
AnalyticsService* AppServices::analytics() {
  return installed().analytics;
}
AndroidRuntime* AppServices::android() {
  return installed().android;
}
MainThreadDispatcher* AppServices::dispatcher() {
  return installed().dispatcher;
}
ShareSheet* AppServices::shareSheet() {
  return installed().shareSheet;
}
UrlOpener* AppServices::opener() {
  return installed().opener;
}
Vibrator& AppServices::vibrator() {
  static NullVibrator none;
  Vibrator* vibrator = installed().vibrator;
  return vibrator != nullptr ? *vibrator : none;
}

void AppServices::setAds(AdService* service) {
  installed().ads = service;
}
void AppServices::setAnalytics(AnalyticsService* service) {
  installed().analytics = service;
}
void AppServices::setAndroid(AndroidRuntime* runtime) {
  installed().android = runtime;
}
void AppServices::setDispatcher(MainThreadDispatcher* dispatcher) {
  installed().dispatcher = dispatcher;
}
void AppServices::setShareSheet(ShareSheet* sheet) {
  installed().shareSheet = sheet;
}
void AppServices::setOpener(UrlOpener* opener) {
  installed().opener = opener;
}
void AppServices::setVibrator(Vibrator* vibrator) {
  installed().vibrator = vibrator;
}

void AppServices::reset() {
  installed() = Installed{};
}

}  // namespace engine
