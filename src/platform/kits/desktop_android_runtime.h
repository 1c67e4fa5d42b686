#pragma once

#include "platform/kits/android_bridge.h"

namespace engine {

// The part of the Android runtime that the game uses, for machines that are not Android: the
// engine player's current activity and the toast widget, whose toasts show on the ToastOverlay.
// Anything else is logged as missing and gives nothing.
class DesktopAndroidRuntime final : public AndroidRuntime {
 public:
  static constexpr std::string_view kToastClass = "android.widget.Toast";
  static constexpr std::string_view kActivityClass = "com.commando.engine.EngineActivity";
  // The values and durations of Android's toast length constants.
  static constexpr std::int32_t kLengthShort = 0;
  static constexpr std::int32_t kLengthLong = 1;
  static constexpr float kShortSeconds = 2.0f;
  static constexpr float kLongSeconds = 3.5f;

  DesktopAndroidRuntime();

  bool findClass(std::string_view className) override;
  JavaValue getStatic(std::string_view className, std::string_view field) override;
  JavaValue callStatic(std::string_view className, std::string_view method,
                       std::span<const JavaValue> arguments) override;
  JavaValue call(const AndroidJavaObject& target, std::string_view method,
                 std::span<const JavaValue> arguments) override;

 private:
  AndroidJavaObject activity_;
};

}  // namespace engine
