/*
 * Checks how navigation settings are read from JSON. Most inputs are short texts that the fixture
 * writes to a temporary file and loads back; the shipped settings file is read as well. The
 * results are judged by the values returned and by the lines left in the shared log, which is why
 * the log is cleared before a test and between cases.
 */
#include "platform/nav/nav_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class NavSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  // The stream is a temporary, so the file is flushed and closed at the end of its statement,
  // before load() opens it.
  NavSettings read(const std::string& text) {
    std::ofstream(root_ / "nav.json") << text;
    return NavSettings::load(root_ / "nav.json");
  }

  // Must stay above root_, which is bound to this object's path during construction.
  support::TempDir temp_{"navset"};
  const std::filesystem::path& root_ = temp_.path();
};

TEST_F(NavSettingsTest, TheShippedFileIsReadWithoutComplaint) {
  const NavSettings settings =
      NavSettings::load(fs::path(COMMANDO_SOURCE_DIR) / "data" / NavSettings::kFile);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(Log::lines().empty()) << Log::lines().front().text;
  EXPECT_GT(settings.crowd.maxAgents, 0);
}

TEST_F(NavSettingsTest, FieldsAreReadWithTheirTypesChecked) {
  const NavSettings s = read(R"({
    "build": {"cellSize": 0.3, "agentRadius": 0.6, "partition": "watershed",
              "walkableLayers": [0, 8, 31]},
    "crowd": {"maxAgents": 1024, "pathIterationsPerFrame": 500, "avoidanceQuality": 3}
  })");
  EXPECT_TRUE(Log::lines().empty());
  EXPECT_FLOAT_EQ(s.build.cellSize, 0.3f);
  EXPECT_FLOAT_EQ(s.build.agentRadius, 0.6f);
  EXPECT_EQ(s.build.partition, NavPartition::Watershed);
  // Layer n becomes bit n. Bit 31 is the highest that fits, hence the unsigned shifts; layer 32 is
  // refused in the next test.
  EXPECT_EQ(s.build.walkableLayers, (1u << 0) | (1u << 8) | (1u << 31));
  EXPECT_EQ(s.crowd.maxAgents, 1024);
  EXPECT_EQ(s.crowd.pathIterationsPerFrame, 500);
  EXPECT_EQ(s.crowd.avoidanceQuality, 3);
}

TEST_F(NavSettingsTest, AWrongValueIsLoggedAndItsDefaultKept) {
  const NavSettings defaults;
  struct Case {
    const char* json;
    const char* message;
  };
  // One mistake per case, with a part of the message it must log. 1.9 is not cut down to 1, a list
  // holding one bad layer is dropped whole rather than kept as [0], and "cellsize" shows that
  // names are case-sensitive.
  const Case cases[] = {
      {R"({"crowd": {"maxAgents": 1.9}})", "\"crowd.maxAgents\" must be an integer from 1"},
      {R"({"crowd": {"maxAgents": 0}})", "\"crowd.maxAgents\" must be an integer from 1"},
      {R"({"build": {"cellSize": "0.2"}})", "\"build.cellSize\" must be a number from 0.01"},
      {R"({"build": {"agentHeight": 0}})", "\"build.agentHeight\" must be a number above 0"},
      {R"({"build": {"partition": "fast"}})", "\"build.partition\" must be \"watershed\""},
      {R"({"build": {"walkableLayers": [0, 32]}})", "\"build.walkableLayers\" must be an array"},
      {R"({"build": {"walkableLayers": 255}})", "\"build.walkableLayers\" must be an array"},
      {R"({"crowd": []})", "\"crowd\" must be an object"},
      {R"({"crowds": {}})", "unknown field \"crowds\" ignored"},
      {R"({"build": {"cellsize": 1}})", "unknown field \"build.cellsize\" ignored"},
      {R"([1, 2])", "expected a JSON object; using the default navigation settings"},
      {R"({"build": )", "using the default navigation settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Log::clear();
    const NavSettings s = read(c.json);
    // Exactly one line per mistake; the assertion also guards the access to the first line below.
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find(c.message), std::string::npos) << Log::lines()[0].text;
    EXPECT_EQ(s.crowd.maxAgents, defaults.crowd.maxAgents);
    EXPECT_EQ(s.build.cellSize, defaults.build.cellSize);
    EXPECT_EQ(s.build.agentHeight, defaults.build.agentHeight);
    EXPECT_EQ(s.build.partition, defaults.build.partition);
    EXPECT_EQ(s.build.walkableLayers, defaults.build.walkableLayers);
  }
  Log::clear();
  NavSettings::load(root_ / "missing.json");
  EXPECT_EQ(Log::lines().size(), 1u);
}

}  // namespace
}  // namespace engine
