/*
 * Runs JSON text through the settings reader and checks both the resulting values and the logged
 * lines. The fixture writes each text to a temporary file, loads it, and applies one reader call
 * per field to a struct that starts out holding its defaults. Since the log is shared by the whole
 * program, it is emptied before each test and again before each row of the bad-value table.
 */
#include "platform/engine/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One field of each kind the reader offers, with its default.
struct Fields {
  int count = 5;
  int rate = 60;
  double ratio = 0.5;
  float height = 2.0f;
  float delay = 1.0f;
  std::string name = "default";
  std::string label = "label";
  bool on = true;
  float innerSize = 3.0f;

  // Compares every member, so a field added later is covered too. Exact float comparison works
  // here because a kept default is never recomputed.
  bool operator==(const Fields&) const = default;
};

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    file_ = (folder_ / "test.json").string();
  }

  // Returns the defaults with whatever the text validly overrides; a text that gives no root
  // object leaves them all untouched.
  Fields read(const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read back.
    std::ofstream(file_) << text;
    Fields fields;
    const std::optional<nlohmann::json> root = readSettingsFile(file_, "test");
    if (!root) {
      return fields;
    }
    SettingsReader reader(*root, file_);
    reader.integer("count", fields.count, 1, 10);
    // The last argument is one extra value accepted outside the range: -1 passes, while 0 and -2
    // are refused.
    reader.integer("rate", fields.rate, 1, 1000, -1);
    reader.number("ratio", fields.ratio, 0.0, 1.0);
    reader.numberAbove("height", fields.height, 0.0);
    reader.seconds("delay", fields.delay);
    reader.nonEmptyText("name", fields.name);
    reader.text("label", fields.label);
    reader.flag("on", fields.on);
    if (std::optional<SettingsReader> inner = reader.section("inner")) {
      inner->number("size", fields.innerSize, 0.0);
      inner->reportUnknown();
    }
    // Comes after the reads, since a field counts as known only once some call has asked for it.
    reader.reportUnknown();
    return fields;
  }

  support::TempDir temp_{"settings"};
  // Bound to a path held by temp_, so it has to stay declared after it.
  const std::filesystem::path& folder_ = temp_.path();
  std::string file_;
};

TEST_F(SettingsFileTest, GoodValuesAreReadSilently) {
  // Values sit on the edges: 10 is the top of its range, 0 the bottom for ratio and delay, and an
  // empty label is allowed where an empty name is not.
  const Fields fields = read(R"({"count": 10, "rate": -1, "ratio": 0, "height": 0.001,
      "delay": 0, "name": "n", "label": "", "on": false, "inner": {"size": 7.5}})");
  // The streamed part runs only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(Log::lines().empty()) << Log::lines().front().text;
  EXPECT_EQ(fields.count, 10);
  EXPECT_EQ(fields.rate, -1);
  EXPECT_EQ(fields.ratio, 0.0);
  EXPECT_FLOAT_EQ(fields.height, 0.001f);
  EXPECT_EQ(fields.delay, 0.0f);
  EXPECT_EQ(fields.name, "n");
  EXPECT_EQ(fields.label, "");
  EXPECT_FALSE(fields.on);
  EXPECT_EQ(fields.innerSize, 7.5f);
}

TEST_F(SettingsFileTest, EachBadValueIsOneLineAndKeepsEveryDefault) {
  struct Case {
    const char* json;
    const char* logged;  // after "<file>: "
  };
  // A whole number written as 5.0 is still refused as an integer. The two huge counts are the ends
  // of the 64-bit unsigned and signed ranges, far too wide for an int. 1e400 overflows a double,
  // which rejects the whole file and not just its field.
  const Case cases[] = {
      {R"({"count": 1.9})", "\"count\" must be an integer from 1 to 10; keeping 5"},
      {R"({"count": 5.0})", "\"count\" must be an integer from 1 to 10; keeping 5"},
      {R"({"count": "5"})", "\"count\" must be an integer from 1 to 10; keeping 5"},
      {R"({"count": 11})", "\"count\" must be an integer from 1 to 10; keeping 5"},
      {R"({"count": -1})", "\"count\" must be an integer from 1 to 10; keeping 5"},
      {R"({"count": 18446744073709551615})",
       "\"count\" must be an integer from 1 to 10; keeping 5"},
      {R"({"count": -9223372036854775808})",
       "\"count\" must be an integer from 1 to 10; keeping 5"},
      {R"({"rate": 0})", "\"rate\" must be an integer, -1 or from 1 to 1000; keeping 60"},
      {R"({"rate": -2})", "\"rate\" must be an integer, -1 or from 1 to 1000; keeping 60"},
      {R"({"ratio": "0.5"})", "\"ratio\" must be a number from 0 to 1; keeping 0.5"},
      {R"({"ratio": 1.01})", "\"ratio\" must be a number from 0 to 1; keeping 0.5"},
      {R"({"ratio": true})", "\"ratio\" must be a number from 0 to 1; keeping 0.5"},
      {R"({"height": 0})", "\"height\" must be a number above 0; keeping 2"},
      {R"({"delay": -0.5})", "\"delay\" must be a number of seconds, 0 or more; keeping 1"},
      {R"({"name": ""})", "\"name\" must be a non-empty string; keeping \"default\""},
      {R"({"name": null})", "\"name\" must be a non-empty string; keeping \"default\""},
      {R"({"label": 3})", "\"label\" must be a string; keeping \"label\""},
      {R"({"on": 1})", "\"on\" must be true or false; keeping true"},
      {R"({"inner": []})", "\"inner\" must be an object; keeping its defaults"},
      {R"({"inner": {"size": -1}})", "\"inner.size\" must be a number, 0 or more; keeping 3"},
      {R"({"inner": {"sise": 1}})", "unknown field \"inner.sise\" ignored"},
      {R"({"Count": 3})", "unknown field \"Count\" ignored"},
      {R"({"count": )", "; using the default test settings"},
      {R"([{"count": 3}])", "expected a JSON object; using the default test settings"},
      {R"("count")", "expected a JSON object; using the default test settings"},
      {"", "; using the default test settings"},
      {R"({"ratio": 1e400})", "; using the default test settings"},
      {R"({"inner": {"size": -1e400}})", "; using the default test settings"},
  };
  const Fields defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Log::clear();
    EXPECT_EQ(read(c.json), defaults);
    // Stops the test on a mismatch, because the next line indexes the first entry.
    ASSERT_EQ(Log::lines().size(), 1u);
    const std::string& line = Log::lines()[0].text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(line.rfind(file_ + ": ", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(c.logged)) << line;
  }
}

TEST_F(SettingsFileTest, AMissingFileIsOneLineNamingIt) {
  const fs::path absent = folder_ / "absent.json";
  EXPECT_FALSE(readSettingsFile(absent, "test").has_value());
  ASSERT_EQ(Log::lines().size(), 1u);
  const std::string& line = Log::lines()[0].text;
  EXPECT_NE(line.find(absent.string()), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with("; using the default test settings")) << line;
}

}  // namespace
}  // namespace engine
