/*
 * Checks that the bundle of local services registers itself with AppServices while it lives and
 * withdraws when destroyed, and that its parts write below the user folder. A second test covers
 * the vibrator, for which AppServices always has something to return.
 */
#include "platform/kits/local_kit_services.h"

#include <gtest/gtest.h>

#include "kit_test_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/paths.h"
#include "platform/engine/vibrator.h"
#include "platform/kits/app_services.h"

namespace engine {
namespace {

using kits_test::EngineTest;

class LocalKitServicesTest : public EngineTest {
 protected:
  support::TempDir folder_{"kits"};
  Paths paths_{
      PathOptions{folder_.path() / "data", folder_.path() / "user", folder_.path() / "cache"},
      PathEnvironment{}};
};

TEST_F(LocalKitServicesTest, InstallsItsServicesForItsLifetime) {
  {
    // Construction alone installs the services; the end of this block destroys the bundle, after
    // which the lookups give null.
    LocalKitServices services(engine_, KitSettings(), paths_);
    EXPECT_EQ(AppServices::ads(), &services.ads());
    EXPECT_EQ(AppServices::analytics(), &services.analytics());
    EXPECT_EQ(AppServices::shareSheet(), &services.shareSheet());
    EXPECT_EQ(AppServices::opener(), &services.opener());
    EXPECT_EQ(AppServices::android(), &services.android());
    EXPECT_EQ(AppServices::dispatcher(), &services.dispatcher());

    services.analytics().initialize({});
    // Analytics finishes initialising during a frame; without this one the event would be dropped
    // and no file written.
    frames(1);
    services.analytics().activateApp();
    services.shareSheet().createRequest().setText("hi").share();
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "user" / "analytics.jsonl"));
    EXPECT_TRUE(
        std::filesystem::exists(folder_.path() / "user" / "share-outbox" / "share-000001.json"));
  }
  EXPECT_EQ(AppServices::ads(), nullptr);
  EXPECT_EQ(AppServices::opener(), nullptr);
  EXPECT_EQ(AppServices::dispatcher(), nullptr);
}

TEST(AppServices, TheVibratorFallsBackToOneThatDoesNothing) {
  Engine engine;
  AppServices::vibrator().vibrate();
  RecordingVibrator recorder;
  AppServices::setVibrator(&recorder);
  AppServices::vibrator().vibrate();
  AppServices::vibrator().vibrate();
  EXPECT_EQ(recorder.pulses(), 2);
  // Takes the recorder out before it goes out of scope. The fallback then receives the next pulse,
  // so the count stays at 2.
  AppServices::setVibrator(nullptr);
  AppServices::vibrator().vibrate();
  EXPECT_EQ(recorder.pulses(), 2);
}

}  // namespace
}  // namespace engine
