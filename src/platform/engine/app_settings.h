#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Settings of the application as a whole, read from the data folder's settings/engine.json. Each
// field is optional; a field of the wrong type or range is logged and its default kept.
class AppSettings {
 public:
  static constexpr std::string_view kFile = "settings/engine.json";
  static constexpr int kMaxFrameRate = 1000;

  // The defaults, as if the file were empty.
  AppSettings() = default;
  // A missing or malformed file logs one line and gives the defaults.
  static AppSettings load(const std::filesystem::path& file);

  // The package name of the application, as stores and share texts use it.
  const std::string& applicationIdentifier() const { return applicationIdentifier_; }
  const std::string& companyName() const { return companyName_; }
  // Frames per second to aim for; -1 leaves it to the platform.
  int targetFrameRate() const { return targetFrameRate_; }

  // The instance the app lent the running engine; null until one is set.
  static const AppSettings* current();
  static void setCurrent(const AppSettings* settings);

 private:
  std::string applicationIdentifier_ = "com.commando.game";
  std::string companyName_ = "commando";
  int targetFrameRate_ = 60;
};

}  // namespace engine
