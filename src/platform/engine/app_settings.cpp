#include "platform/engine/app_settings.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace engine {
namespace {

using nlohmann::json;

const AppSettings* currentSettings = nullptr;

void reject(const std::filesystem::path& file, const char* field, const char* expected,
            const std::string& kept) {
  Log::warning(file.string() + ": \"" + field + "\" must be " + expected + "; keeping " + kept);
}

// nlohmann-json would turn 1.9 into 1 and "60" into an exception: look at the JSON type first.
void readText(const json& root, const std::filesystem::path& file, const char* field,
              bool allowEmpty, std::string& target) {
  const auto found = root.find(field);
  if (found == root.end()) {
    return;
  }
  if (!found->is_string() || (!allowEmpty && found->get_ref<const std::string&>().empty())) {
    reject(file, field, allowEmpty ? "a string" : "a non-empty string", "\"" + target + "\"");
    return;
  }
  target = found->get<std::string>();
}

void readFrameRate(const json& root, const std::filesystem::path& file, const char* field,
                   int& target) {
  const auto found = root.find(field);
  if (found == root.end()) {
    return;
  }
  bool valid = false;
  std::int64_t value = 0;
  if (found->is_number_unsigned()) {
    const auto unsignedValue = found->get<std::uint64_t>();
    valid = unsignedValue >= 1 && unsignedValue <= AppSettings::kMaxFrameRate;
    value = static_cast<std::int64_t>(unsignedValue);
  } else if (found->is_number_integer()) {
    value = found->get<std::int64_t>();
    valid = value == -1 || (value >= 1 && value <= AppSettings::kMaxFrameRate);
  }
  if (!valid) {
    reject(file, field, "an integer, -1 or from 1 to 1000", std::to_string(target));
    return;
  }
  target = static_cast<int>(value);
}

}  // namespace

AppSettings AppSettings::load(const std::filesystem::path& file) {
  AppSettings settings;
  const TextReadResult read = readTextFile(file);
  if (!read.ok()) {
    Log::warning(read.error + "; using the default app settings");
    return settings;
  }
  json root;
  try {
    root = json::parse(read.contents);
  } catch (const json::parse_error& error) {
    Log::warning(file.string() + ": " + error.what() + "; using the default app settings");
    return settings;
  }
  if (!root.is_object()) {
    Log::warning(file.string() + ": expected a JSON object; using the default app settings");
    return settings;
  }
  readText(root, file, "applicationIdentifier", false, settings.applicationIdentifier_);
  readText(root, file, "companyName", true, settings.companyName_);
  readFrameRate(root, file, "targetFrameRate", settings.targetFrameRate_);
  return settings;
}

const AppSettings* AppSettings::current() {
  return currentSettings;
}

void AppSettings::setCurrent(const AppSettings* settings) {
  currentSettings = settings;
}

}  // namespace engine
