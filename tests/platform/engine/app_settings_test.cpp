/*
 * Checks how AppSettings reads its JSON file: the shipped one, accepted values, a missing file and
 * bad values. Most tests write text into a temporary folder through loadText and then compare both
 * the settings and the log, because a fault must show up as one line and a default value, not as a
 * failed load.
 */
#include "platform/engine/app_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  AppSettings loadText(const std::string& text) {
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before load() opens it.
    std::ofstream(folder_ / "engine.json") << text;
    return AppSettings::load(folder_ / "engine.json");
  }

  support::TempDir temp_{"app"};
  // Refers into temp_, so it must be declared after it.
  const std::filesystem::path& folder_ = temp_.path();
};

TEST_F(AppSettingsTest, ShippedFileLoadsWithoutComplaint) {
  const AppSettings settings =
      AppSettings::load(fs::path(COMMANDO_SOURCE_DIR) / "data" / AppSettings::kFile);
  EXPECT_EQ(settings.applicationIdentifier(), "com.commando.game");
  EXPECT_EQ(settings.targetFrameRate(), 60);
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(AppSettingsTest, GoodFieldsAreRead) {
  // Shows the edges of what is accepted: -1 is a valid frame rate although 0 and -2 are refused
  // below, an empty company name is kept although an empty identifier is not, and unknown members
  // pass unmentioned.
  const AppSettings settings = loadText(
      R"({"applicationIdentifier": "org.example.other", "companyName": "", "targetFrameRate": -1,
          "unrelated": [1, 2]})");
  EXPECT_EQ(settings.applicationIdentifier(), "org.example.other");
  EXPECT_EQ(settings.companyName(), "");
  EXPECT_EQ(settings.targetFrameRate(), -1);
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(AppSettingsTest, MissingFileGivesDefaultsAndOneLine) {
  const AppSettings settings = AppSettings::load(folder_ / "absent.json");
  EXPECT_EQ(settings.applicationIdentifier(), "com.commando.game");
  EXPECT_EQ(settings.companyName(), "commando");
  EXPECT_EQ(settings.targetFrameRate(), 60);
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_NE(Log::lines()[0].text.find("absent.json"), std::string::npos);
}

// Each bad field is reported on its own line and keeps its default; the good fields still count.
TEST_F(AppSettingsTest, BadFieldsKeepTheirDefaults) {
  // A rate of 30.0 is refused although it is whole, because it is written as a floating-point
  // number, and 18446744073709551615 does not fit an int. In the last two rows, a cut-off object
  // and a top-level array, the whole file is unusable, so the identifier falls back as well.
  const struct {
    const char* text;
    const char* identifier;
    int frameRate;
  } cases[] = {
      {R"({"applicationIdentifier": "a.b", "targetFrameRate": 1.9})", "a.b", 60},
      {R"({"applicationIdentifier": "a.b", "targetFrameRate": 30.0})", "a.b", 60},
      {R"({"applicationIdentifier": "a.b", "targetFrameRate": "30"})", "a.b", 60},
      {R"({"applicationIdentifier": "a.b", "targetFrameRate": 0})", "a.b", 60},
      {R"({"applicationIdentifier": "a.b", "targetFrameRate": -2})", "a.b", 60},
      {R"({"applicationIdentifier": "a.b", "targetFrameRate": 18446744073709551615})", "a.b", 60},
      {R"({"applicationIdentifier": 5, "targetFrameRate": 30})", "com.commando.game", 30},
      {R"({"applicationIdentifier": "", "targetFrameRate": 30})", "com.commando.game", 30},
      {R"({"applicationIdentifier": null, "targetFrameRate": 30})", "com.commando.game", 30},
      {R"({"applicationIdentifier": "a.b", "targetFrameRate": 30)", "com.commando.game", 60},
      {R"(["applicationIdentifier", "a.b"])", "com.commando.game", 60},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.text);
    // Each case must log exactly one line of its own, so lines from the case before have to go.
    Log::clear();
    const AppSettings settings = loadText(bad.text);
    EXPECT_EQ(settings.applicationIdentifier(), bad.identifier);
    EXPECT_EQ(settings.targetFrameRate(), bad.frameRate);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find("engine.json"), std::string::npos);
  }
}

}  // namespace
}  // namespace engine
