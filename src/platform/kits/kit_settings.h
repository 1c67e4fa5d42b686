#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Timing of the scene transition, in unscaled seconds.
struct TransitionSettings {
  float fadeOutSeconds = 0.3f;
  float fadeInSeconds = 0.3f;
  // The loading screen stays up at least this long, however fast the scene loads.
  float minimumLoadingSeconds = 1.0f;
};

// The ad-unit identifiers the advertising service issues for this application.
struct AdUnitSettings {
  std::string banner = "PLACEHOLDER-banner-ad-unit";
  std::string interstitial = "PLACEHOLDER-interstitial-ad-unit";
  std::string rewarded = "PLACEHOLDER-rewarded-ad-unit";
};

// How the local advertising service answers a load of one kind of ad.
struct AdKindBehaviour {
  bool fill = true;
  float loadDelaySeconds = 1.0f;
};

struct AdBehaviourSettings {
  // Whether the desktop game in its window shows the local test ads. Off, every load answers
  // no fill, as an ad network does for a player it has nothing for; headless and scripted runs
  // always use the test ads.
  bool desktopTestAds = false;
  AdKindBehaviour banner{true, 0.5f};
  AdKindBehaviour interstitial{true, 1.0f};
  AdKindBehaviour rewarded{true, 1.5f};
  // The message of a load that got no ad.
  std::string noFillMessage = "No fill";
  float rewardedVideoSeconds = 5.0f;
  double rewardAmount = 1;
  std::string rewardType = "PLACEHOLDER-reward";

  // The same service with no ad for any load.
  AdBehaviourSettings withoutFill() const {
    AdBehaviourSettings result = *this;
    result.banner.fill = false;
    result.interstitial.fill = false;
    result.rewarded.fill = false;
    return result;
  }
};

// Another game of the publisher, known by the key its menu button passes.
struct OtherGame {
  std::string key;
  std::string applicationIdentifier;
};

struct StoreLinkSettings {
  std::string privacyPolicyAddress = "https://PLACEHOLDER-publisher.example/privacy-policy";
  // An application's store page is this prefix followed by its identifier.
  std::string storeWebAddressPrefix = "https://PLACEHOLDER-store.example/apps/details?id=";
  // A store search on the web is this prefix followed by the query.
  std::string storeWebSearchPrefix = "https://PLACEHOLDER-store.example/search?q=";
  // The store application's query that lists the publisher's games.
  std::string publisherQuery = "pub:PLACEHOLDER-publisher";
  std::array<OtherGame, 4> otherGames{{
      {"PLACEHOLDER-game-1", "com.PLACEHOLDER.game1"},
      {"PLACEHOLDER-game-2", "com.PLACEHOLDER.game2"},
      {"PLACEHOLDER-game-3", "com.PLACEHOLDER.game3"},
      {"PLACEHOLDER-game-4", "com.PLACEHOLDER.game4"},
  }};

  std::string storeWebAddress(std::string_view applicationIdentifier) const;
  // "market://details?id=<identifier>", the store application's page of an application.
  static std::string storeAppAddress(std::string_view applicationIdentifier);
  // "market://search?q=<publisher query>".
  std::string publisherStoreAddress() const;
  // Null for a key that names none of the other games.
  const OtherGame* findOtherGame(std::string_view key) const;
};

struct OpenerSettings {
  // The desktop's opener of addresses, found on PATH.
  std::string program = "xdg-open";
};

// Settings of every kit, read from the data folder's settings/kits.json. Each field is optional;
// a field of the wrong type or range is logged and its default kept.
struct KitSettings {
  static constexpr std::string_view kFile = "settings/kits.json";

  TransitionSettings transition;
  AdUnitSettings adUnits;
  AdBehaviourSettings ads;
  StoreLinkSettings links;
  OpenerSettings opener;

  // A missing or malformed file logs one line and gives the defaults.
  static KitSettings load(const std::filesystem::path& file);

  // The instance the app lent the running engine; null until one is set.
  static const KitSettings* current();
  static void setCurrent(const KitSettings* settings);
  // The current settings, or the defaults when none are set.
  static const KitSettings& active();
};

}  // namespace engine
