/*
 * Fills a default-made settings object from a file, field by field, so an unreadable file still
 * gives usable values. The current instance is kept by the engine's service functions, not by this
 * class.
 */
#include "platform/engine/app_settings.h"

#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/settings_file.h"

namespace engine {
AppSettings AppSettings::load(const std::filesystem::path& file) {
  AppSettings settings;
  const std::optional<nlohmann::json> root = readSettingsFile(file, "app");
  if (!root) {
    return settings;
  }
  SettingsReader reader(*root, file.string());
  reader.nonEmptyText("applicationIdentifier", settings.applicationIdentifier_);
  reader.text("companyName", settings.companyName_);
  // -1 lies outside 1 to kMaxFrameRate, so it is passed separately.
  reader.integer("targetFrameRate", settings.targetFrameRate_, 1, kMaxFrameRate, -1);
  return settings;
}

const AppSettings* AppSettings::current() {
  return currentService<const AppSettings>();
}

void AppSettings::setCurrent(const AppSettings* settings) {
  setCurrentService(settings);
}

}  // namespace engine
