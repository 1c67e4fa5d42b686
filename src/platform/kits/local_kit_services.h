#pragma once

#include "platform/kits/desktop_android_runtime.h"
#include "platform/kits/kit_settings.h"
#include "platform/kits/local_ad_service.h"
#include "platform/kits/local_analytics.h"
#include "platform/kits/main_thread_dispatcher.h"
#include "platform/kits/share_sheet.h"
#include "platform/kits/url_opener.h"

namespace engine {

class Paths;

// The desktop's set of platform services, installed in AppServices for as long as it lives:
// the local advertising service, analytics in the user data folder, the share outbox there too
// (pictures in the cache folder), the system's opener of addresses and the toast bridge. The
// vibrator is left to whoever drives a controller. The engine must outlive it.
class LocalKitServices {
 public:
  LocalKitServices(Engine& engine, const KitSettings& settings, const Paths& paths);
  ~LocalKitServices();
  LocalKitServices(const LocalKitServices&) = delete;
  LocalKitServices& operator=(const LocalKitServices&) = delete;

  MainThreadDispatcher& dispatcher() { return dispatcher_; }
  LocalAdService& ads() { return ads_; }
  LocalAnalytics& analytics() { return analytics_; }
  LocalShareSheet& shareSheet() { return shareSheet_; }
  DesktopUrlOpener& opener() { return opener_; }
  DesktopAndroidRuntime& android() { return android_; }

 private:
  MainThreadDispatcher dispatcher_;
  LocalAdService ads_;
  LocalAnalytics analytics_;
  LocalShareSheet shareSheet_;
  DesktopUrlOpener opener_;
  DesktopAndroidRuntime android_;
};

}  // namespace engine
