/*
 * Appends named events to a local file, one JSON line per event. Initialisation is posted to the
 * dispatcher, and events logged before it has run are dropped with a warning. Failures to open or
 * write the file are logged and not passed to the caller.
 */
#include "platform/kits/local_analytics.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/kits/main_thread_dispatcher.h"

namespace engine {
namespace {

std::string utcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Keeps only the part below a second, padded to three digits: 1700000123045 ms leaves 45,
  // written as ".045Z".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  char withMillis[48];
  std::snprintf(withMillis, sizeof withMillis, "%.*s.%03dZ", static_cast<int>(length), text,
                static_cast<int>(millis));
  return withMillis;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path file, MainThreadDispatcher& dispatcher)
    : file_(std::move(file)), dispatcher_(dispatcher) {}

void LocalAnalytics::initialize(std::function<void()> onComplete) {
  // Captures a weak reference to the flag rather than the service, so a completion that runs after
  // the service is destroyed does nothing and skips the callback.
  dispatcher_.post([flag = std::weak_ptr<bool>(initialized_), callback = std::move(onComplete)] {
    const std::shared_ptr<bool> initialized = flag.lock();
    if (!initialized) {
      return;
    }
    *initialized = true;
    if (callback) {
      callback();
    }
  });
}

void LocalAnalytics::logEvent(std::string_view name) {
  if (!*initialized_) {
    Log::warning("Analytics: \"" + std::string(name) + "\" sent before initialisation; dropped");
    return;
  }
  // The replace handler substitutes invalid UTF-8 in a name; the default one would throw.
  const std::string line = nlohmann::json{{"time", utcNow()}, {"event", std::string(name)}}.dump(
                               -1, ' ', false, nlohmann::json::error_handler_t::replace) +
                           "\n";
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file_.c_str(), "a"));
  if (!out) {
    Log::error("Analytics: cannot open " + file_.string() + ": " + std::strerror(errno));
    return;
  }
  // Output is buffered, so a full disk may only show up at the flush.
  if (std::fwrite(line.data(), 1, line.size(), out.get()) != line.size() ||
      std::fflush(out.get()) != 0) {
    Log::error("Analytics: cannot write to " + file_.string() + ": " + std::strerror(errno));
  }
}

}  // namespace engine
