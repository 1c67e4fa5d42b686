#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// The runtime's side of a Java object; each runtime derives its own.
class JavaObjectBody {
 public:
  explicit JavaObjectBody(std::string className) : className_(std::move(className)) {}
  virtual ~JavaObjectBody() = default;
  const std::string& className() const { return className_; }

 private:
  std::string className_;
};

// A reference to a Java object, or null. Copies refer to the same object.
class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  explicit AndroidJavaObject(std::shared_ptr<JavaObjectBody> body) : body_(std::move(body)) {}

  bool isNull() const { return body_ == nullptr; }
  // Empty for null.
  const std::string& className() const;
  JavaObjectBody* body() const { return body_.get(); }
  bool operator==(const AndroidJavaObject& other) const { return body_ == other.body_; }

  // Calls an instance method through the installed runtime; R is the Java result's type.
  template <class R = void, class... Args>
  R call(std::string_view method, const Args&... arguments) const;

 private:
  std::shared_ptr<JavaObjectBody> body_;
};

// A value crossing the bridge, with its Java type: nothing (void or null), boolean, int, long,
// float, double, String or an object.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                               std::string, AndroidJavaObject>;

// "int 0", "string \"text\"", "object android.widget.Toast", "null".
std::string describe(const JavaValue& value);

// The Android runtime, reached from the engine's main thread.
class AndroidRuntime {
 public:
  virtual ~AndroidRuntime() = default;

  virtual bool findClass(std::string_view className) = 0;
  virtual JavaValue getStatic(std::string_view className, std::string_view field) = 0;
  virtual JavaValue callStatic(std::string_view className, std::string_view method,
                               std::span<const JavaValue> arguments) = 0;
  virtual JavaValue call(const AndroidJavaObject& target, std::string_view method,
                         std::span<const JavaValue> arguments) = 0;
};

// The engine's player class on Android; its static field "currentActivity" is the activity the
// game runs in.
inline constexpr std::string_view kEnginePlayerClass = "com.commando.engine.EnginePlayer";

// A handle to a Java class by its name, looked up in the installed runtime when made.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className);

  const std::string& className() const { return className_; }
  bool found() const { return found_; }

  template <class T>
  T getStatic(std::string_view field) const;
  template <class R = void, class... Args>
  R callStatic(std::string_view method, const Args&... arguments) const;

 private:
  std::string className_;
  bool found_ = false;
};

// Each argument becomes the Java type of the same name: an int an int, a long a long, text a
// String.
inline JavaValue toJava(bool value) {
  return value;
}
inline JavaValue toJava(std::int32_t value) {
  return value;
}
inline JavaValue toJava(std::int64_t value) {
  return value;
}
inline JavaValue toJava(float value) {
  return value;
}
inline JavaValue toJava(double value) {
  return value;
}
inline JavaValue toJava(const char* value) {
  return std::string(value);
}
inline JavaValue toJava(std::string_view value) {
  return std::string(value);
}
inline JavaValue toJava(const std::string& value) {
  return value;
}
inline JavaValue toJava(const AndroidJavaObject& value) {
  return value;
}

namespace android_bridge {

// Without an installed runtime these log one line and give nothing.
bool findClass(std::string_view className);
JavaValue getStatic(std::string_view className, std::string_view field);
JavaValue callStatic(std::string_view className, std::string_view method,
                     std::span<const JavaValue> arguments);
JavaValue call(const AndroidJavaObject& target, std::string_view method,
               std::span<const JavaValue> arguments);

// Logs a result of another Java type than the caller asked for.
void reportMismatch(std::string_view what, const JavaValue& value, std::string_view expected);

template <class T>
constexpr std::string_view javaTypeName() {
  if constexpr (std::is_same_v<T, bool>) {
    return "boolean";
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return "int";
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return "long";
  } else if constexpr (std::is_same_v<T, float>) {
    return "float";
  } else if constexpr (std::is_same_v<T, double>) {
    return "double";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "String";
  } else {
    static_assert(std::is_same_v<T, AndroidJavaObject>, "not a Java type");
    return "object";
  }
}

template <class T>
T as(JavaValue&& value, std::string_view what) {
  if constexpr (std::is_void_v<T>) {
    return;
  } else {
    if (T* held = std::get_if<T>(&value)) {
      return std::move(*held);
    }
    // Nothing back is a Java null, or a failure the runtime has already reported.
    if (!std::holds_alternative<std::monostate>(value)) {
      reportMismatch(what, value, javaTypeName<T>());
    }
    return T{};
  }
}

}  // namespace android_bridge

template <class R, class... Args>
R AndroidJavaObject::call(std::string_view method, const Args&... arguments) const {
  const std::array<JavaValue, sizeof...(Args)> values{toJava(arguments)...};
  return android_bridge::as<R>(android_bridge::call(*this, method, values), method);
}

template <class T>
T AndroidJavaClass::getStatic(std::string_view field) const {
  if (!found_) {
    return T{};
  }
  return android_bridge::as<T>(android_bridge::getStatic(className_, field), field);
}

template <class R, class... Args>
R AndroidJavaClass::callStatic(std::string_view method, const Args&... arguments) const {
  if (!found_) {
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      return R{};
    }
  }
  const std::array<JavaValue, sizeof...(Args)> values{toJava(arguments)...};
  return android_bridge::as<R>(android_bridge::callStatic(className_, method, values), method);
}

// Records every call that crosses the bridge as one line of text, and passes it on to another
// runtime when given one (otherwise classes are found and every result is nothing):
//   findClass android.widget.Toast
//   getStatic android.widget.Toast.LENGTH_SHORT -> int 0
//   callStatic android.widget.Toast.makeText(object ..., string "Hi", int 0) -> object ...
//   call android.widget.Toast.show()
class RecordingAndroidRuntime final : public AndroidRuntime {
 public:
  explicit RecordingAndroidRuntime(AndroidRuntime* inner = nullptr) : inner_(inner) {}

  bool findClass(std::string_view className) override;
  JavaValue getStatic(std::string_view className, std::string_view field) override;
  JavaValue callStatic(std::string_view className, std::string_view method,
                       std::span<const JavaValue> arguments) override;
  JavaValue call(const AndroidJavaObject& target, std::string_view method,
                 std::span<const JavaValue> arguments) override;

  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  void record(std::string line, const JavaValue& result);

  AndroidRuntime* inner_;
  std::vector<std::string> calls_;
};

}  // namespace engine
