/*
 * Answers the Android calls behind a toast on machines without Android. A caller reads the
 * activity and a length constant through getStatic, passes them with the text to makeText through
 * callStatic, and gets an object whose body holds text and duration. Calling show on that object
 * hands both to the ToastOverlay. Other requests log a warning and give an empty value, or false
 * for a class.
 */
#include "platform/kits/desktop_android_runtime.h"

#include "platform/engine/log.h"
#include "platform/kits/toast_overlay.h"

namespace engine {
namespace {

// Holds what makeText was given until show needs it. The base gets the toast class name, so the
// object is described as "object android.widget.Toast".
class ToastBody final : public JavaObjectBody {
 public:
  ToastBody(std::string message, std::int32_t length)
      : JavaObjectBody(std::string(DesktopAndroidRuntime::kToastClass)),
        text(std::move(message)),
        duration(length) {}

  std::string text;
  std::int32_t duration;
};

// Spells out a refused call with its argument types, such as android.widget.Toast.makeText(null,
// string "Hi", int 0), so the log shows which argument did not fit.
std::string signature(std::string_view className, std::string_view member,
                      std::span<const JavaValue> arguments) {
  std::string text = std::string(className) + "." + std::string(member) + "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    text += (i == 0 ? "" : ", ") + describe(arguments[i]);
  }
  return text + ")";
}

}  // namespace

// The activity is created once and each request returns a reference to the same body, so two
// fetched activities compare equal.
DesktopAndroidRuntime::DesktopAndroidRuntime()
    : activity_(std::make_shared<JavaObjectBody>(std::string(kActivityClass))) {}

// These names must cover each class that getStatic and callStatic answer for: an AndroidJavaClass
// that was not found returns defaults without reaching them.
bool DesktopAndroidRuntime::findClass(std::string_view className) {
  if (className == kToastClass || className == kEnginePlayerClass || className == kActivityClass) {
    return true;
  }
  Log::warning("Android bridge: no class " + std::string(className) + " on this platform");
  return false;
}

JavaValue DesktopAndroidRuntime::getStatic(std::string_view className, std::string_view field) {
  if (className == kToastClass && field == "LENGTH_SHORT") {
    return kLengthShort;
  }
  if (className == kToastClass && field == "LENGTH_LONG") {
    return kLengthLong;
  }
  if (className == kEnginePlayerClass && field == "currentActivity") {
    return activity_;
  }
  Log::warning("Android bridge: no static field " + std::string(className) + "." +
               std::string(field) + " on this platform");
  return {};
}

JavaValue DesktopAndroidRuntime::callStatic(std::string_view className, std::string_view method,
                                            std::span<const JavaValue> arguments) {
  // makeText(Context, CharSequence, int)
  if (className == kToastClass && method == "makeText" && arguments.size() == 3) {
    // std::get_if matches the exact type held, so a 64-bit duration gives null here and the call
    // ends in the warning below. The context may be any object that is not null, as its class is
    // not compared.
    const auto* context = std::get_if<AndroidJavaObject>(&arguments[0]);
    const auto* text = std::get_if<std::string>(&arguments[1]);
    const auto* duration = std::get_if<std::int32_t>(&arguments[2]);
    if (context != nullptr && !context->isNull() && text != nullptr && duration != nullptr) {
      return AndroidJavaObject(std::make_shared<ToastBody>(*text, *duration));
    }
  }
  Log::warning("Android bridge: no static method " + signature(className, method, arguments) +
               " on this platform");
  return {};
}

JavaValue DesktopAndroidRuntime::call(const AndroidJavaObject& target, std::string_view method,
                                      std::span<const JavaValue> arguments) {
  // The cast gives null for an empty target or for another kind of body, such as the activity, and
  // both fall through to the warning. A duration of 1 shows for 3.5 seconds; 0 or 7 shows for 2.
  if (auto* toast = dynamic_cast<ToastBody*>(target.body());
      toast != nullptr && method == "show" && arguments.empty()) {
    // As on Android, any duration but the long one is short.
    ToastOverlay::instance().show(toast->text,
                                  toast->duration == kLengthLong ? kLongSeconds : kShortSeconds);
    return {};
  }
  Log::warning("Android bridge: no method " + signature(target.className(), method, arguments) +
               " on this platform");
  return {};
}

}  // namespace engine
