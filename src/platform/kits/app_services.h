#pragma once

namespace engine {

class AdService;
class AnalyticsService;
class AndroidRuntime;
class MainThreadDispatcher;
class ShareSheet;
class UrlOpener;
class Vibrator;

// Where the game finds the platform's services, kept by the running engine. The app installs them
// at start-up and tests install recorders; each is null until installed (a request to a missing
// service is skipped), except the vibrator, which falls back to one that does nothing. Installing
// does not pass ownership.
class AppServices {
 public:
  static AdService* ads();
  static AnalyticsService* analytics();
  static AndroidRuntime* android();
  static MainThreadDispatcher* dispatcher();
  static ShareSheet* shareSheet();
  static UrlOpener* opener();
  static Vibrator& vibrator();

  static void setAds(AdService* service);
  static void setAnalytics(AnalyticsService* service);
  static void setAndroid(AndroidRuntime* runtime);
  static void setDispatcher(MainThreadDispatcher* dispatcher);
  static void setShareSheet(ShareSheet* sheet);
  static void setOpener(UrlOpener* opener);
  static void setVibrator(Vibrator* vibrator);

  // Uninstalls everything.
  static void reset();
};

}  // namespace engine
