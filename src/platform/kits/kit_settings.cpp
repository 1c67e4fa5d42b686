#include "platform/kits/kit_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace engine {
namespace {

using nlohmann::json;

const KitSettings* currentSettings = nullptr;

std::string inQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

std::string numberText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Reads the fields of one JSON object, checking each JSON type before converting (nlohmann-json
// would turn 1.9 into 1 without a word), and reports the keys that nothing asked for.
class FieldReader {
 public:
  FieldReader(const json& object, std::string file, std::string prefix)
      : object_(object), file_(std::move(file)), prefix_(std::move(prefix)) {}

  void text(const char* name, std::string& target) {
    const json* value = find(name);
    if (value == nullptr) {
      return;
    }
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
      reject(name, "a non-empty string", inQuotes(target));
      return;
    }
    target = value->get<std::string>();
  }

  void flag(const char* name, bool& target) {
    const json* value = find(name);
    if (value == nullptr) {
      return;
    }
    if (!value->is_boolean()) {
      reject(name, "true or false", target ? "true" : "false");
      return;
    }
    target = value->get<bool>();
  }

  void seconds(const char* name, float& target) {
    double value = target;
    if (number(name, value, "a number of seconds, 0 or more", 0.0)) {
      target = static_cast<float>(value);
    }
  }

  // True when the field was present and valid.
  bool number(const char* name, double& target, const char* expected, double minimum) {
    const json* value = find(name);
    if (value == nullptr) {
      return false;
    }
    if (!value->is_number() || !std::isfinite(value->get<double>()) ||
        value->get<double>() < minimum) {
      reject(name, expected, numberText(target));
      return false;
    }
    target = value->get<double>();
    return true;
  }

  // A nested object; null (logged when present) when the field is not one.
  const json* section(const char* name) {
    const json* value = find(name);
    if (value != nullptr && !value->is_object()) {
      reject(name, "an object", "its defaults");
      return nullptr;
    }
    return value;
  }

  const json* raw(const char* name) { return find(name); }

  std::string path(const char* name) const { return prefix_ + name; }
  const std::string& file() const { return file_; }

  void reject(const char* name, const char* expected, const std::string& kept) const {
    Log::warning(file_ + ": \"" + path(name) + "\" must be " + expected + "; keeping " + kept);
  }

  void reportUnknown() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (!asked_.contains(it.key())) {
        Log::warning(file_ + ": unknown field \"" + prefix_ + it.key() + "\" ignored");
      }
    }
  }

 private:
  const json* find(const char* name) {
    asked_.insert(name);
    const auto found = object_.find(name);
    return found == object_.end() ? nullptr : &*found;
  }

  const json& object_;
  std::string file_;
  std::string prefix_;
  std::set<std::string> asked_;
};

void readTransition(const json& object, const std::string& file, TransitionSettings& target) {
  FieldReader reader(object, file, "sceneTransition.");
  reader.seconds("fadeOutSeconds", target.fadeOutSeconds);
  reader.seconds("fadeInSeconds", target.fadeInSeconds);
  reader.seconds("minimumLoadingSeconds", target.minimumLoadingSeconds);
  reader.reportUnknown();
}

void readAdKind(FieldReader& parent, const char* name, AdKindBehaviour& target) {
  const json* object = parent.section(name);
  if (object == nullptr) {
    return;
  }
  FieldReader reader(*object, parent.file(), parent.path(name) + ".");
  reader.flag("fill", target.fill);
  reader.seconds("loadDelaySeconds", target.loadDelaySeconds);
  reader.reportUnknown();
}

void readAds(const json& object, const std::string& file, AdUnitSettings& units,
             AdBehaviourSettings& behaviour) {
  FieldReader reader(object, file, "ads.");
  reader.text("bannerAdUnitId", units.banner);
  reader.text("interstitialAdUnitId", units.interstitial);
  reader.text("rewardedAdUnitId", units.rewarded);
  readAdKind(reader, "banner", behaviour.banner);
  readAdKind(reader, "interstitial", behaviour.interstitial);
  readAdKind(reader, "rewarded", behaviour.rewarded);
  reader.text("noFillMessage", behaviour.noFillMessage);
  reader.seconds("rewardedVideoSeconds", behaviour.rewardedVideoSeconds);
  reader.number("rewardAmount", behaviour.rewardAmount, "a number, 0 or more", 0.0);
  reader.text("rewardType", behaviour.rewardType);
  reader.reportUnknown();
}

// The table is taken whole or not at all: four games, each with a key and an identifier, and
// no key twice.
void readOtherGames(FieldReader& parent, StoreLinkSettings& target) {
  const json* value = parent.raw("otherGames");
  if (value == nullptr) {
    return;
  }
  constexpr const char* kExpected =
      "an array of four objects with distinct non-empty \"key\" and \"applicationIdentifier\" "
      "strings";
  if (!value->is_array() || value->size() != target.otherGames.size()) {
    parent.reject("otherGames", kExpected, "the default table");
    return;
  }
  std::array<OtherGame, 4> games;
  std::set<std::string> keys;
  for (std::size_t i = 0; i < games.size(); ++i) {
    const json& entry = (*value)[i];
    const bool valid =
        entry.is_object() && entry.size() == 2 && entry.contains("key") &&
        entry["key"].is_string() && !entry["key"].get_ref<const std::string&>().empty() &&
        entry.contains("applicationIdentifier") && entry["applicationIdentifier"].is_string() &&
        !entry["applicationIdentifier"].get_ref<const std::string&>().empty();
    if (!valid || !keys.insert(entry["key"].get<std::string>()).second) {
      parent.reject("otherGames", kExpected, "the default table");
      return;
    }
    games[i] = OtherGame{entry["key"].get<std::string>(),
                         entry["applicationIdentifier"].get<std::string>()};
  }
  target.otherGames = std::move(games);
}

void readLinks(const json& object, const std::string& file, StoreLinkSettings& target) {
  FieldReader reader(object, file, "links.");
  reader.text("privacyPolicyAddress", target.privacyPolicyAddress);
  reader.text("storeWebAddressPrefix", target.storeWebAddressPrefix);
  reader.text("storeWebSearchPrefix", target.storeWebSearchPrefix);
  reader.text("publisherQuery", target.publisherQuery);
  readOtherGames(reader, target);
  reader.reportUnknown();
}

void readOpener(const json& object, const std::string& file, OpenerSettings& target) {
  FieldReader reader(object, file, "opener.");
  reader.text("program", target.program);
  reader.reportUnknown();
}

}  // namespace

std::string StoreLinkSettings::storeWebAddress(std::string_view applicationIdentifier) const {
  return storeWebAddressPrefix + std::string(applicationIdentifier);
}

std::string StoreLinkSettings::storeAppAddress(std::string_view applicationIdentifier) {
  return "market://details?id=" + std::string(applicationIdentifier);
}

std::string StoreLinkSettings::publisherStoreAddress() const {
  return "market://search?q=" + publisherQuery;
}

const OtherGame* StoreLinkSettings::findOtherGame(std::string_view key) const {
  for (const OtherGame& game : otherGames) {
    if (game.key == key) {
      return &game;
    }
  }
  return nullptr;
}

KitSettings KitSettings::load(const std::filesystem::path& file) {
  KitSettings settings;
  const TextReadResult read = readTextFile(file);
  if (!read.ok()) {
    Log::warning(read.error + "; using the default kit settings");
    return settings;
  }
  json root;
  try {
    root = json::parse(read.contents);
  } catch (const json::parse_error& error) {
    Log::warning(file.string() + ": " + error.what() + "; using the default kit settings");
    return settings;
  }
  if (!root.is_object()) {
    Log::warning(file.string() + ": expected a JSON object; using the default kit settings");
    return settings;
  }
  const std::string name = file.string();
  FieldReader reader(root, name, "");
  if (const json* section = reader.section("sceneTransition")) {
    readTransition(*section, name, settings.transition);
  }
  if (const json* section = reader.section("ads")) {
    readAds(*section, name, settings.adUnits, settings.ads);
  }
  if (const json* section = reader.section("links")) {
    readLinks(*section, name, settings.links);
  }
  if (const json* section = reader.section("opener")) {
    readOpener(*section, name, settings.opener);
  }
  reader.reportUnknown();
  return settings;
}

const KitSettings* KitSettings::current() {
  return currentSettings;
}

void KitSettings::setCurrent(const KitSettings* settings) {
  currentSettings = settings;
}

const KitSettings& KitSettings::active() {
  static const KitSettings defaults;
  return currentSettings != nullptr ? *currentSettings : defaults;
}

}  // namespace engine
