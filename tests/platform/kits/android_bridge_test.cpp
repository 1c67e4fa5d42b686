/*
 * Exercises the bridge that lets game code call Java classes by name, here answered by a desktop
 * runtime that shows toasts in an overlay. Calls go from the AndroidJava objects to the installed
 * runtime, a recorder that notes each one and passes it on to the desktop runtime, which puts the
 * toast into ToastOverlay. The tests check the recorded calls, the overlay's text and timing, and
 * the log lines left by lookups that fail.
 */
#include "platform/kits/android_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "kit_test_support.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/desktop_android_runtime.h"
#include "platform/kits/toast_overlay.h"

namespace engine {
namespace {

using kits_test::EngineTest;
using ::testing::ElementsAre;

// The toast call as the game makes it, step by step.
void showToast(const std::string& message, bool longLength) {
  AndroidJavaClass toastClass("android.widget.Toast");
  // Braces are needed: with round brackets the line would declare a function taking a std::string
  // parameter named kEnginePlayerClass.
  AndroidJavaClass player{std::string(kEnginePlayerClass)};
  const auto activity = player.getStatic<AndroidJavaObject>("currentActivity");
  const int duration = toastClass.getStatic<int>(longLength ? "LENGTH_LONG" : "LENGTH_SHORT");
  const auto toast =
      toastClass.callStatic<AndroidJavaObject>("makeText", activity, message, duration);
  toast.call("show");
}

class AndroidBridgeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Has to follow the base SetUp(), which resets the services and would remove the recorder
    // again. The base TearDown() takes it out before the members are destroyed.
    AppServices::setAndroid(&recorder_);
  }

  // Seconds from now until the toast on screen goes.
  double toastSeconds() {
    int count = 0;
    // The cap of 1000 frames, about 16.7 s, ends the loop if a toast never leaves; the duration
    // check then fails instead of the test hanging.
    while (ToastOverlay::instance().showing() && count < 1000) {
      frames(1);
      ++count;
    }
    return count * kits_test::kFrame;
  }

  // Declared before the recorder, which holds a pointer to it.
  DesktopAndroidRuntime desktop_;
  RecordingAndroidRuntime recorder_{&desktop_};
};

TEST_F(AndroidBridgeTest, ToastCallSequenceForEachDuration) {
  const std::string activity = "object com.commando.engine.EngineActivity";
  for (const bool longLength : {false, true}) {
    recorder_.clear();
    showToast("Hello", longLength);
    const std::string length = longLength ? "LENGTH_LONG -> int 1" : "LENGTH_SHORT -> int 0";
    const std::string duration = longLength ? "int 1" : "int 0";
    EXPECT_THAT(
        recorder_.calls(),
        ElementsAre("findClass android.widget.Toast", "findClass com.commando.engine.EnginePlayer",
                    "getStatic com.commando.engine.EnginePlayer.currentActivity -> " + activity,
                    "getStatic android.widget.Toast." + length,
                    "callStatic android.widget.Toast.makeText(" + activity +
                        ", string \"Hello\", " + duration + ") -> object android.widget.Toast",
                    "call android.widget.Toast.show()"));
    // 400 frames, about 6.7 s, let this toast leave before the next round shows its own.
    frames(400);
  }
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(AndroidBridgeTest, ToastsShowOverTheGameForAndroidsDurationsEvenWhenPaused) {
  Time::setTimeScale(0);
  showToast("You need To Play The Previous Levels First", false);
  ToastOverlay& overlay = ToastOverlay::instance();
  ASSERT_TRUE(overlay.showing());
  EXPECT_EQ(overlay.text(), "You need To Play The Previous Levels First");
  GameObject* label = engine_.scenes().findByPath("/ToastOverlay/Toast/Text");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->activeInHierarchy());
  EXPECT_EQ(label->getComponent<Text>()->text(), "You need To Play The Previous Levels First");
  // The margin of 0.02 s is slightly more than one frame (0.0167 s), since toastSeconds() counts
  // in whole frames. With the time scale at 0, the toast can end only on unscaled time.
  EXPECT_NEAR(toastSeconds(), DesktopAndroidRuntime::kShortSeconds, 0.02);
  EXPECT_FALSE(label->activeInHierarchy());

  showToast("long", true);
  EXPECT_NEAR(toastSeconds(), DesktopAndroidRuntime::kLongSeconds, 0.02);
}

TEST_F(AndroidBridgeTest, ToastsWaitTheirTurnAsOnAndroid) {
  ToastOverlay& overlay = ToastOverlay::instance();
  for (int i = 1; i <= 6; ++i) {
    showToast("toast " + std::to_string(i), false);
  }
  EXPECT_EQ(overlay.text(), "toast 1");
  // The limit counts the toast on screen too: toast 1 shows, toasts 2 to 5 wait, and toast 6 finds
  // five held and is dropped.
  EXPECT_EQ(overlay.waiting(), ToastOverlay::kMaxToasts - 1);
  EXPECT_TRUE(Log::contains("Toast: 5 toasts already waiting; \"toast 6\" dropped"));
  seconds(2.05);
  EXPECT_EQ(overlay.text(), "toast 2");
}

TEST_F(AndroidBridgeTest, TheOverlaySurvivesSceneLoads) {
  engine_.scenes().setBlockingAsyncLoads(true);
  // A long toast, so that it cannot simply run out during the two frames of the load.
  showToast("over the load", true);
  engine_.scenes().loadScene(1);
  frames(2);
  EXPECT_EQ(engine_.scenes().activeBuildIndex(), 1);
  EXPECT_EQ(ToastOverlay::instance().text(), "over the load");
}

TEST_F(AndroidBridgeTest, WhatTheDesktopLacksIsLoggedAndGivesNothing) {
  AndroidJavaClass missing("android.os.Vibrator");
  EXPECT_FALSE(missing.found());
  // Using a class that was not found gives the type's zero value and adds no log line of its own;
  // the list below holds just one line for the Vibrator class.
  EXPECT_EQ(missing.getStatic<int>("DEFAULT"), 0);

  AndroidJavaClass toastClass("android.widget.Toast");
  EXPECT_EQ(toastClass.getStatic<int>("LENGTH_MEDIUM"), 0);
  // A long where the int belongs finds no such method.
  const auto toast = toastClass.callStatic<AndroidJavaObject>("makeText", AndroidJavaObject(),
                                                              "text", std::int64_t{0});
  EXPECT_TRUE(toast.isNull());
  toast.call("show");
  // Asking for another Java type than the field has.
  EXPECT_EQ(toastClass.getStatic<std::string>("LENGTH_SHORT"), "");
  EXPECT_THAT(
      Log::lines(),
      ::testing::ElementsAre(
          ::testing::Field(&LogLine::text,
                           "Android bridge: no class android.os.Vibrator on this platform"),
          ::testing::Field(&LogLine::text,
                           "Android bridge: no static field android.widget.Toast.LENGTH_MEDIUM "
                           "on this platform"),
          ::testing::Field(&LogLine::text,
                           "Android bridge: no static method android.widget.Toast.makeText(null, "
                           "string \"text\", long 0) on this platform"),
          ::testing::Field(&LogLine::text, "Android bridge: show called on a null object"),
          ::testing::Field(&LogLine::text, "Android bridge: LENGTH_SHORT gave int 0, not String")));
  EXPECT_FALSE(ToastOverlay::instance().showing());
}

TEST_F(AndroidBridgeTest, WithoutARuntimeNothingHappens) {
  // Replaces the recorder that SetUp() installed, so each bridge call in showToast() has to cope
  // with having no runtime.
  AppServices::setAndroid(nullptr);
  showToast("nobody hears", false);
  EXPECT_TRUE(Log::contains("Android bridge: no Android runtime for android.widget.Toast"));
  EXPECT_FALSE(ToastOverlay::instance().showing());
}

}  // namespace
}  // namespace engine
