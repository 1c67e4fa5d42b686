/*
 * Stores the platform services as plain pointers in one record held by the engine. Setters write
 * to that record through installed(), while getters go through lookup(), which substitutes an
 * empty record when there is none. The vibrator takes a separate path through its own functions,
 * so its getter can return a reference.
 */
#include "platform/kits/app_services.h"

#include "platform/engine/engine.h"
#include "platform/engine/vibrator.h"

namespace engine {
namespace {

// Each pointer starts null, so assigning a fresh Installed uninstalls all six at once.
struct Installed {
  AdService* ads = nullptr;
  AnalyticsService* analytics = nullptr;
  AndroidRuntime* android = nullptr;
  MainThreadDispatcher* dispatcher = nullptr;
  ShareSheet* shareSheet = nullptr;
  UrlOpener* opener = nullptr;
};

// What the running engine was given; the setters make the record, the getters only read it.
Installed& installed() {
  return engineService<Installed>();
}

// The static empty record lets getters read a field without a null check; it is const, so a setter
// cannot write to it.
const Installed& lookup() {
  static const Installed none;
  const Installed* services = currentService<Installed>();
  return services != nullptr ? *services : none;
}

}  // namespace

AdService* AppServices::ads() {
  return lookup().ads;
}
AnalyticsService* AppServices::analytics() {
  return lookup().analytics;
}
AndroidRuntime* AppServices::android() {
  return lookup().android;
}
MainThreadDispatcher* AppServices::dispatcher() {
  return lookup().dispatcher;
}
ShareSheet* AppServices::shareSheet() {
  return lookup().shareSheet;
}
UrlOpener* AppServices::opener() {
  return lookup().opener;
}
Vibrator& AppServices::vibrator() {
  return currentVibrator();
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
  installVibrator(vibrator);
}

// Does nothing without an engine, since there is then no record to clear. The vibrator is not part
// of Installed and has to be cleared by its own call.
void AppServices::reset() {
  if (Engine::exists()) {
    installed() = Installed{};
    installVibrator(nullptr);
  }
}

}  // namespace engine
