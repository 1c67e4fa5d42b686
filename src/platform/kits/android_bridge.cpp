/*
 * Carries calls from the typed wrappers to the installed Android runtime and writes values out as
 * text for logs and records. The free functions look the runtime up on each call and turn a
 * missing one into a log line and an empty result, so the wrappers need no check of their own. The
 * recording runtime sits behind the same interface: it passes a call to its inner runtime first,
 * then stores one line that includes the result.
 */
#include "platform/kits/android_bridge.h"

#include <sstream>

#include "platform/engine/log.h"
#include "platform/kits/app_services.h"

namespace engine {
namespace {

// Joins the described arguments with ", " inside brackets: int 0 and string Hi give (int 0, string
// "Hi"), and an empty span gives ().
std::string argumentList(std::span<const JavaValue> arguments) {
  std::string text = "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    text += (i == 0 ? "" : ", ") + describe(arguments[i]);
  }
  return text + ")";
}

// Returns null after logging when no runtime is installed, so each caller must test the result
// before using it. The text in `what` names the class or member that was asked for.
AndroidRuntime* runtimeFor(std::string_view what) {
  AndroidRuntime* runtime = AppServices::android();
  if (runtime == nullptr) {
    Log::warning("Android bridge: no Android runtime for " + std::string(what));
  }
  return runtime;
}

}  // namespace

// The result is a reference, so a null object needs a string that outlives the call; the static
// empty one serves for all of them.
const std::string& AndroidJavaObject::className() const {
  static const std::string none;
  return body_ != nullptr ? body_->className() : none;
}

// The visitor needs an overload for every alternative of JavaValue, so a type added there must be
// added here too. An object reference that is null reads "null", just like an empty value.
std::string describe(const JavaValue& value) {
  struct Describer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool v) const { return v ? "boolean true" : "boolean false"; }
    std::string operator()(std::int32_t v) const { return "int " + std::to_string(v); }
    std::string operator()(std::int64_t v) const { return "long " + std::to_string(v); }
    // A stream prints 0.5 as "float 0.5", where std::to_string would pad it to 0.500000.
    std::string operator()(float v) const {
      std::ostringstream out;
      out << "float " << v;
      return out.str();
    }
    std::string operator()(double v) const {
      std::ostringstream out;
      out << "double " << v;
      return out.str();
    }
    std::string operator()(const std::string& v) const { return "string \"" + v + "\""; }
    std::string operator()(const AndroidJavaObject& v) const {
      return v.isNull() ? "null" : "object " + v.className();
    }
  };
  return std::visit(Describer{}, value);
}

// The lookup reads className_, which is ready because it is declared before found_. The answer is
// kept for the handle's lifetime: one made before a runtime is installed stays not found.
AndroidJavaClass::AndroidJavaClass(std::string className)
    : className_(std::move(className)), found_(android_bridge::findClass(className_)) {}

namespace android_bridge {

bool findClass(std::string_view className) {
  AndroidRuntime* runtime = runtimeFor(className);
  return runtime != nullptr && runtime->findClass(className);
}

JavaValue getStatic(std::string_view className, std::string_view field) {
  AndroidRuntime* runtime = runtimeFor(std::string(className) + "." + std::string(field));
  return runtime != nullptr ? runtime->getStatic(className, field) : JavaValue{};
}

JavaValue callStatic(std::string_view className, std::string_view method,
                     std::span<const JavaValue> arguments) {
  AndroidRuntime* runtime = runtimeFor(std::string(className) + "." + std::string(method));
  return runtime != nullptr ? runtime->callStatic(className, method, arguments) : JavaValue{};
}

// The null check comes before the runtime lookup, so a null target logs one line whether or not a
// runtime is installed.
JavaValue call(const AndroidJavaObject& target, std::string_view method,
               std::span<const JavaValue> arguments) {
  if (target.isNull()) {
    Log::warning("Android bridge: " + std::string(method) + " called on a null object");
    return {};
  }
  AndroidRuntime* runtime = runtimeFor(target.className() + "." + std::string(method));
  return runtime != nullptr ? runtime->call(target, method, arguments) : JavaValue{};
}

void reportMismatch(std::string_view what, const JavaValue& value, std::string_view expected) {
  Log::warning("Android bridge: " + std::string(what) + " gave " + describe(value) + ", not " +
               std::string(expected));
}

}  // namespace android_bridge

// Without an inner runtime each class counts as found, which lets AndroidJavaClass go on to make
// calls that can be recorded.
bool RecordingAndroidRuntime::findClass(std::string_view className) {
  const bool found = inner_ == nullptr || inner_->findClass(className);
  calls_.push_back("findClass " + std::string(className) + (found ? "" : " -> not found"));
  return found;
}

JavaValue RecordingAndroidRuntime::getStatic(std::string_view className, std::string_view field) {
  JavaValue result = inner_ != nullptr ? inner_->getStatic(className, field) : JavaValue{};
  record("getStatic " + std::string(className) + "." + std::string(field), result);
  return result;
}

JavaValue RecordingAndroidRuntime::callStatic(std::string_view className, std::string_view method,
                                              std::span<const JavaValue> arguments) {
  JavaValue result =
      inner_ != nullptr ? inner_->callStatic(className, method, arguments) : JavaValue{};
  record(
      "callStatic " + std::string(className) + "." + std::string(method) + argumentList(arguments),
      result);
  return result;
}

JavaValue RecordingAndroidRuntime::call(const AndroidJavaObject& target, std::string_view method,
                                        std::span<const JavaValue> arguments) {
  JavaValue result = inner_ != nullptr ? inner_->call(target, method, arguments) : JavaValue{};
  record("call " + target.className() + "." + std::string(method) + argumentList(arguments),
         result);
  return result;
}

// An empty result adds no arrow, so a void call ends at its closing bracket. A null object
// reference is not an empty value and still adds " -> null".
void RecordingAndroidRuntime::record(std::string line, const JavaValue& result) {
  if (!std::holds_alternative<std::monostate>(result)) {
    line += " -> " + describe(result);
  }
  calls_.push_back(std::move(line));
}

}  // namespace engine
