#pragma once

#include <filesystem>
#include <memory>

#include "platform/kits/analytics_service.h"

namespace engine {

class MainThreadDispatcher;

// Keeps events in a file of the user data folder, one JSON object a line:
// {"time": "<UTC time, ISO 8601>", "event": "<name>"}. Initialisation completes, and its
// callback runs, on the main thread during the next frame.
class LocalAnalytics final : public AnalyticsService {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  LocalAnalytics(std::filesystem::path file, MainThreadDispatcher& dispatcher);

  void initialize(std::function<void()> onComplete) override;
  bool isInitialized() const override { return *initialized_; }
  void logEvent(std::string_view name) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  MainThreadDispatcher& dispatcher_;
  // Shared with posted completions, which may outlive the service.
  std::shared_ptr<bool> initialized_ = std::make_shared<bool>(false);
};

}  // namespace engine
