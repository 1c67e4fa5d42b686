/*
 * Checks how the kit settings are read from JSON: good fields are taken over, bad ones are logged
 * and keep their defaults, and an unreadable file gives the defaults throughout. Most tests write
 * a text to a temporary kits.json through loadText() and then compare the returned settings and
 * the log. The log is shared state, so it is cleared before each load whose lines are counted. No
 * engine is needed, which is why the fixture stands apart from EngineTest.
 */
#include "platform/kits/kit_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class KitSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  KitSettings loadText(const std::string& text) {
    // The temporary stream truncates any earlier file and closes at the end of the statement, so
    // load() sees just this text, complete.
    std::ofstream(folder_.path() / "kits.json") << text;
    return KitSettings::load(folder_.path() / "kits.json");
  }

  support::TempDir folder_{"kits"};
};

TEST_F(KitSettingsTest, ShippedFileLoadsWithoutComplaint) {
  const KitSettings settings =
      KitSettings::load(fs::path(COMMANDO_SOURCE_DIR) / "data" / KitSettings::kFile);
  EXPECT_TRUE(Log::lines().empty());
  EXPECT_EQ(settings.transition.minimumLoadingSeconds, 1.0f);
  EXPECT_EQ(settings.adUnits.interstitial, "PLACEHOLDER-interstitial-ad-unit");
  EXPECT_TRUE(settings.ads.rewarded.fill);
  EXPECT_EQ(settings.opener.program, "xdg-open");
  // Every value a release must set says so.
  for (const std::string* value :
       {&settings.adUnits.banner, &settings.adUnits.interstitial, &settings.adUnits.rewarded,
        &settings.links.privacyPolicyAddress, &settings.links.storeWebAddressPrefix,
        &settings.links.storeWebSearchPrefix, &settings.links.publisherQuery,
        &settings.ads.rewardType}) {
    EXPECT_NE(value->find("PLACEHOLDER"), std::string::npos) << *value;
  }
  for (const OtherGame& game : settings.links.otherGames) {
    EXPECT_NE(game.key.find("PLACEHOLDER"), std::string::npos);
    EXPECT_NE(game.applicationIdentifier.find("PLACEHOLDER"), std::string::npos);
  }
}

TEST_F(KitSettingsTest, GoodFieldsAreRead) {
  // Leaves several fields out on purpose to show that they keep their defaults beside the ones
  // given, such as ads.banner.fill, which stays true. The fade-out of 0 is the lowest value
  // accepted.
  const KitSettings settings = loadText(R"({
    "sceneTransition": {"fadeOutSeconds": 0, "fadeInSeconds": 1, "minimumLoadingSeconds": 2.5},
    "ads": {"bannerAdUnitId": "b", "interstitial": {"fill": false, "loadDelaySeconds": 0.25},
            "rewardAmount": 7, "rewardType": "gold", "rewardedVideoSeconds": 3},
    "links": {"publisherQuery": "pub:Us", "storeWebAddressPrefix": "https://s/?id=",
              "otherGames": [{"key": "A", "applicationIdentifier": "com.a"},
                             {"key": "B", "applicationIdentifier": "com.b"},
                             {"key": "C", "applicationIdentifier": "com.c"},
                             {"key": "D", "applicationIdentifier": "com.d"}]},
    "opener": {"program": "/usr/bin/open-it"}})");
  EXPECT_TRUE(Log::lines().empty());
  EXPECT_EQ(settings.transition.fadeOutSeconds, 0.0f);
  EXPECT_EQ(settings.transition.fadeInSeconds, 1.0f);
  EXPECT_EQ(settings.transition.minimumLoadingSeconds, 2.5f);
  EXPECT_EQ(settings.adUnits.banner, "b");
  EXPECT_FALSE(settings.ads.interstitial.fill);
  EXPECT_EQ(settings.ads.interstitial.loadDelaySeconds, 0.25f);
  EXPECT_TRUE(settings.ads.banner.fill);
  EXPECT_EQ(settings.ads.rewardAmount, 7.0);
  EXPECT_EQ(settings.ads.rewardType, "gold");
  EXPECT_EQ(settings.links.publisherStoreAddress(), "market://search?q=pub:Us");
  ASSERT_NE(settings.links.findOtherGame("C"), nullptr);
  // The address is the prefix from the file with the identifier appended, so game C ends in
  // "com.c". An unknown key such as "E" gives a null pointer, which callers must check before
  // using the result.
  EXPECT_EQ(
      settings.links.storeWebAddress(settings.links.findOtherGame("C")->applicationIdentifier),
      "https://s/?id=com.c");
  EXPECT_EQ(settings.links.findOtherGame("E"), nullptr);
  EXPECT_EQ(settings.opener.program, "/usr/bin/open-it");
}

// Runs a table of texts with one fault each: wrong type, negative number, empty string, array for
// an object, too few games, a repeated game key and a misspelt name. Each must log exactly one
// line, and the defaults are compared after each case, so a fault in one section may not disturb
// another.
TEST_F(KitSettingsTest, EachBadFieldIsOneLineAndKeepsItsDefault) {
  struct Case {
    const char* json;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"ads": {"interstitial": {"fill": 1}}})",
       "\"ads.interstitial.fill\" must be true or false; keeping true"},
      {R"({"sceneTransition": {"fadeInSeconds": "0.5"}})",
       "\"sceneTransition.fadeInSeconds\" must be a number of seconds, 0 or more; keeping 0.3"},
      {R"({"sceneTransition": {"minimumLoadingSeconds": -1}})",
       "\"sceneTransition.minimumLoadingSeconds\" must be a number of seconds, 0 or more; keeping "
       "1"},
      {R"({"ads": {"rewardedAdUnitId": ""}})",
       "\"ads.rewardedAdUnitId\" must be a non-empty string; keeping "
       "\"PLACEHOLDER-rewarded-ad-unit\""},
      {R"({"links": []})", "\"links\" must be an object; keeping its defaults"},
      {R"({"links": {"otherGames": [{"key": "A", "applicationIdentifier": "com.a"}]}})",
       "\"links.otherGames\" must be an array of four objects"},
      {R"({"links": {"otherGames": [{"key": "A", "applicationIdentifier": "com.a"},
                                    {"key": "A", "applicationIdentifier": "com.b"},
                                    {"key": "C", "applicationIdentifier": "com.c"},
                                    {"key": "D", "applicationIdentifier": "com.d"}]}})",
       "\"links.otherGames\" must be an array of four objects"},
      {R"({"opener": {"programme": "x"}})", "unknown field \"opener.programme\" ignored"},
  };
  const KitSettings defaults;
  for (const Case& c : cases) {
    Log::clear();
    const KitSettings settings = loadText(c.json);
    // ASSERT stops the test here when no line was logged, since the next check reads lines()[0].
    ASSERT_EQ(Log::lines().size(), 1u) << c.json;
    EXPECT_NE(Log::lines()[0].text.find(c.logged), std::string::npos) << Log::lines()[0].text;
    EXPECT_EQ(settings.ads.interstitial.fill, defaults.ads.interstitial.fill);
    EXPECT_EQ(settings.transition.fadeInSeconds, defaults.transition.fadeInSeconds);
    EXPECT_EQ(settings.transition.minimumLoadingSeconds, defaults.transition.minimumLoadingSeconds);
    EXPECT_EQ(settings.adUnits.rewarded, defaults.adUnits.rewarded);
    EXPECT_EQ(settings.links.otherGames[0].key, defaults.links.otherGames[0].key);
    EXPECT_EQ(settings.opener.program, defaults.opener.program);
  }
}

TEST_F(KitSettingsTest, UnreadableFilesGiveTheDefaults) {
  // The first text is not JSON at all; the second is valid JSON whose top level is an array
  // instead of an object. Either way one line is logged and the defaults are returned.
  for (const char* text : {"{ not json", "[1, 2]"}) {
    Log::clear();
    const KitSettings settings = loadText(text);
    EXPECT_EQ(Log::lines().size(), 1u) << text;
    EXPECT_EQ(settings.adUnits.banner, KitSettings().adUnits.banner);
  }
  Log::clear();
  // A missing file is no hard failure either: load() returns and logs one line naming the file.
  KitSettings::load(folder_.path() / "absent.json");
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_NE(Log::lines()[0].text.find("absent.json"), std::string::npos);
}

}  // namespace
}  // namespace engine
