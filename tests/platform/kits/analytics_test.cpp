/*
 * Checks that the local analytics turns events into lines of JSON in a file, and what it does
 * before initialisation or when the file cannot be opened. Initialisation completes during the
 * next engine frame, so a test calls initialize(), steps one frame, sends events and reads the
 * file back through lines().
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kit_test_support.h"
#include "platform/kits/local_analytics.h"
#include "platform/kits/main_thread_dispatcher.h"

namespace engine {
namespace {

using kits_test::EngineTest;

class AnalyticsTest : public EngineTest {
 protected:
  // Reads the whole file afresh on each call. A line that is not valid JSON makes parse() throw,
  // which fails the test.
  std::vector<nlohmann::json> lines() const {
    std::istringstream in(kits_test::readFile(file_));
    std::vector<nlohmann::json> parsed;
    for (std::string line; std::getline(in, line);) {
      parsed.push_back(nlohmann::json::parse(line));
    }
    return parsed;
  }

  // Order matters here: each member is built from those above it, and the folder, destroyed last,
  // outlasts the analytics writing into it.
  support::TempDir folder_{"kits"};
  std::filesystem::path file_ = folder_.path() / LocalAnalytics::kFileName;
  MainThreadDispatcher dispatcher_{engine_};
  LocalAnalytics analytics_{file_, dispatcher_};
};

TEST_F(AnalyticsTest, InitialisesDuringTheNextFrameAndThenKeepsEvents) {
  bool initialisedInCallback = false;
  // isInitialized() must already be true inside the callback; otherwise the activate_app sent from
  // there would be dropped instead of becoming the first line.
  analytics_.initialize([&] {
    initialisedInCallback = analytics_.isInitialized();
    analytics_.activateApp();
  });
  EXPECT_FALSE(analytics_.isInitialized());
  frames(1);
  EXPECT_TRUE(initialisedInCallback);
  analytics_.logEvent("second");

  const auto events = lines();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "activate_app");
  EXPECT_EQ(events[1]["event"], "second");
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  EXPECT_TRUE(std::regex_match(events[0]["time"].get<std::string>(), utc));
  EXPECT_EQ(events[0].size(), 2u);
}

TEST_F(AnalyticsTest, EventsBeforeInitialisationAreDropped) {
  analytics_.activateApp();
  EXPECT_TRUE(Log::contains("Analytics: \"activate_app\" sent before initialisation; dropped"));
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(AnalyticsTest, AppendsToWhatEarlierRunsWrote) {
  // The temporary stream closes at the end of this statement, so the earlier line is on disk
  // before analytics opens the file.
  std::ofstream(file_) << R"({"event":"earlier","time":"2020-01-01T00:00:00.000Z"})"
                       << "\n";
  analytics_.initialize({});
  frames(1);
  analytics_.activateApp();
  const auto events = lines();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "earlier");
  EXPECT_EQ(events[1]["event"], "activate_app");
}

TEST_F(AnalyticsTest, AnUnwritableFileIsLogged) {
  LocalAnalytics broken(folder_.path() / "missing" / "analytics.jsonl", dispatcher_);
  broken.initialize({});
  frames(1);
  broken.activateApp();
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_NE(Log::lines()[0].text.find("Analytics: cannot open"), std::string::npos);
}

}  // namespace
}  // namespace engine
