/*
 * Reads the kit's settings from a JSON file over built-in defaults and gives the game access to
 * the current set. load() starts from a default KitSettings and passes each section present to its
 * own reader, which overwrites fields in place, so what the file leaves out keeps its default. The
 * readers share one pattern: ask for the known keys, then report the rest. Code that needs values
 * whether or not settings were set goes through active().
 */
#include "platform/kits/kit_settings.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/settings_file.h"

namespace engine {
namespace {

using nlohmann::json;

// reportUnknown comes after the reads of all known keys; a new key belongs above it, as in the
// other readers here.
void readTransition(SettingsReader& reader, TransitionSettings& target) {
  reader.seconds("fadeOutSeconds", target.fadeOutSeconds);
  reader.seconds("fadeInSeconds", target.fadeInSeconds);
  reader.seconds("minimumLoadingSeconds", target.minimumLoadingSeconds);
  reader.reportUnknown();
}

// Handles one nested section for a kind of ad. Without that section the target keeps the values it
// came with.
void readAdKind(SettingsReader& parent, const char* name, AdKindBehaviour& target) {
  std::optional<SettingsReader> reader = parent.section(name);
  if (!reader) {
    return;
  }
  reader->flag("fill", target.fill);
  reader->seconds("loadDelaySeconds", target.loadDelaySeconds);
  reader->reportUnknown();
}

// One JSON section fills two structures: the ad unit identifiers go to units, the rest to
// behaviour.
void readAds(SettingsReader& reader, AdUnitSettings& units, AdBehaviourSettings& behaviour) {
  reader.nonEmptyText("bannerAdUnitId", units.banner);
  reader.nonEmptyText("interstitialAdUnitId", units.interstitial);
  reader.nonEmptyText("rewardedAdUnitId", units.rewarded);
  reader.flag("desktopTestAds", behaviour.desktopTestAds);
  readAdKind(reader, "banner", behaviour.banner);
  readAdKind(reader, "interstitial", behaviour.interstitial);
  readAdKind(reader, "rewarded", behaviour.rewarded);
  reader.nonEmptyText("noFillMessage", behaviour.noFillMessage);
  reader.seconds("rewardedVideoSeconds", behaviour.rewardedVideoSeconds);
  reader.number("rewardAmount", behaviour.rewardAmount, 0.0);
  reader.nonEmptyText("rewardType", behaviour.rewardType);
  reader.reportUnknown();
}

// The table is taken whole or not at all: four games, each with a key and an identifier, and
// no key twice.
void readOtherGames(SettingsReader& parent, StoreLinkSettings& target) {
  // A missing table is no error and leaves the defaults without a rejection.
  const json* value = parent.raw("otherGames");
  if (value == nullptr) {
    return;
  }
  constexpr const char* kExpected =
      "an array of four objects with distinct non-empty \"key\" and \"applicationIdentifier\" "
      "strings";
  // The expected count comes from the target array, so a table of three or five entries is
  // rejected before an entry is looked at.
  if (!value->is_array() || value->size() != target.otherGames.size()) {
    parent.reject("otherGames", kExpected, "the default table");
    return;
  }
  // Entries collect in a local table first, so a bad fourth entry cannot leave the target with
  // three new games and one default.
  std::array<OtherGame, 4> games;
  std::set<std::string> keys;
  for (std::size_t i = 0; i < games.size(); ++i) {
    const json& entry = (*value)[i];
    // The order of these tests matters: contains guards the const lookup, which must not be made
    // for an absent key, and is_string guards get_ref, which throws on another type. A size of
    // exactly two rules out extra fields.
    const bool valid =
        entry.is_object() && entry.size() == 2 && entry.contains("key") &&
        entry["key"].is_string() && !entry["key"].get_ref<const std::string&>().empty() &&
        entry.contains("applicationIdentifier") && entry["applicationIdentifier"].is_string() &&
        !entry["applicationIdentifier"].get_ref<const std::string&>().empty();
    // insert reports false for a key already in the set, so a repeated key rejects the table. An
    // invalid entry is caught first and its key is not read.
    if (!valid || !keys.insert(entry["key"].get<std::string>()).second) {
      parent.reject("otherGames", kExpected, "the default table");
      return;
    }
    games[i] = OtherGame{entry["key"].get<std::string>(),
                         entry["applicationIdentifier"].get<std::string>()};
  }
  // Reached once all four entries have passed, so the default table is replaced in one step.
  target.otherGames = std::move(games);
}

void readLinks(SettingsReader& reader, StoreLinkSettings& target) {
  reader.nonEmptyText("privacyPolicyAddress", target.privacyPolicyAddress);
  reader.nonEmptyText("storeWebAddressPrefix", target.storeWebAddressPrefix);
  reader.nonEmptyText("storeWebSearchPrefix", target.storeWebSearchPrefix);
  reader.nonEmptyText("publisherQuery", target.publisherQuery);
  readOtherGames(reader, target);
  reader.reportUnknown();
}

void readOpener(SettingsReader& reader, OpenerSettings& target) {
  reader.nonEmptyText("program", target.program);
  reader.reportUnknown();
}

}  // namespace

// Plain joining: the prefix from the settings must already hold everything that comes before the
// identifier.
std::string StoreLinkSettings::storeWebAddress(std::string_view applicationIdentifier) const {
  return storeWebAddressPrefix + std::string(applicationIdentifier);
}

std::string StoreLinkSettings::storeAppAddress(std::string_view applicationIdentifier) {
  return "market://details?id=" + std::string(applicationIdentifier);
}

std::string StoreLinkSettings::publisherStoreAddress() const {
  return "market://search?q=" + publisherQuery;
}

// Matches the key exactly, including case, and gives null when no game has it. The pointer leads
// into this object's own table, so it must not outlive these settings.
const OtherGame* StoreLinkSettings::findOtherGame(std::string_view key) const {
  for (const OtherGame& game : otherGames) {
    if (game.key == key) {
      return &game;
    }
  }
  return nullptr;
}

// A file that yields no JSON gives the complete defaults. A file with just an "opener" section
// changes the opener and leaves transitions, ads and links at theirs.
KitSettings KitSettings::load(const std::filesystem::path& file) {
  KitSettings settings;
  const std::optional<json> root = readSettingsFile(file, "kit");
  if (!root) {
    return settings;
  }
  SettingsReader reader(*root, file.string());
  if (std::optional<SettingsReader> section = reader.section("sceneTransition")) {
    readTransition(*section, settings.transition);
  }
  if (std::optional<SettingsReader> section = reader.section("ads")) {
    readAds(*section, settings.adUnits, settings.ads);
  }
  if (std::optional<SettingsReader> section = reader.section("links")) {
    readLinks(*section, settings.links);
  }
  if (std::optional<SettingsReader> section = reader.section("opener")) {
    readOpener(*section, settings.opener);
  }
  // The top level is checked last, after its four sections have been asked for.
  reader.reportUnknown();
  return settings;
}

// Null when no settings are current, so callers must check; active() is the variant that always
// has an answer.
const KitSettings* KitSettings::current() {
  return currentService<const KitSettings>();
}

void KitSettings::setCurrent(const KitSettings* settings) {
  setCurrentService(settings);
}

// The defaults are built once, on the first call, and live until the program ends, so the returned
// reference stays valid in the fallback case.
const KitSettings& KitSettings::active() {
  static const KitSettings defaults;
  const KitSettings* settings = current();
  return settings != nullptr ? *settings : defaults;
}

}  // namespace engine
