#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The analytics service: initialised once with a completion callback, then fed events.
class AnalyticsService {
 public:
  static constexpr std::string_view kAppActivationEvent = "activate_app";

  virtual ~AnalyticsService() = default;

  virtual void initialize(std::function<void()> onComplete) = 0;
  virtual bool isInitialized() const = 0;
  // Events sent before the service is initialised are dropped with a log line.
  virtual void logEvent(std::string_view name) = 0;
  void activateApp() { logEvent(kAppActivationEvent); }
};

}  // namespace engine
