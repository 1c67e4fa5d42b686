/*
 * Checks which address reaches the program that opens links, and that it arrives as one unbroken
 * argument. The fixture writes a small shell script that records its arguments in a file;
 * DesktopUrlOpener starts it, waitForOpeners() waits for it to end, and the test reads the file
 * back. Store addresses with the market scheme are rewritten to web addresses when the handler
 * callback says that nothing takes that scheme.
 */
#include "platform/kits/url_opener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "kit_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using kits_test::readFile;
using ::testing::ElementsAre;

StoreLinkSettings links() {
  StoreLinkSettings settings;
  settings.storeWebAddressPrefix = "https://store.test/details?id=";
  settings.storeWebSearchPrefix = "https://store.test/search?q=";
  return settings;
}

// A stand-in opener that writes each argument it gets on a line of its own.
class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    // The loop writes with >, which empties the file, and the count is added with >>. Each run
    // therefore replaces what the run before it recorded.
    std::ofstream(script_) << "#!/bin/sh\n"
                           << "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > '"
                           << received_.string() << "'\n"
                           << "printf '%s\\n' \"$#\" >> '" << received_.string() << "'\n";
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    chmod(script_.c_str(), 0755);
  }

  // The arguments of the last run, then their count.
  std::vector<std::string> received() const {
    std::vector<std::string> lines;
    std::istringstream in(readFile(received_));
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  support::TempDir folder_{"kits"};
  fs::path script_ = folder_.path() / "fake opener";
  fs::path received_ = folder_.path() / "received.txt";
};

TEST_F(UrlOpenerTest, TheAddressArrivesWholeAsTheOnlyArgument) {
  // The callback answers whether a scheme has a handler; here nothing does.
  DesktopUrlOpener opener(script_.string(), links(), [](std::string_view) { return false; });
  const std::string address =
      R"(https://example.test/a b;touch pwned "quoted" 'single' $(id) `id` &x=1|y)";
  opener.open(address);
  // The opener runs as a separate process, so the file may be missing or half written until this
  // returns.
  opener.waitForOpeners();
  EXPECT_THAT(received(), ElementsAre(address, "1"));
  // If a shell had read the address, the part after the semicolon would have run and left this
  // file behind.
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  EXPECT_TRUE(Log::contains("Open address: " + address));
}

TEST_F(UrlOpenerTest, StoreAddressesGoToTheWebWhenNothingHandlesThem) {
  struct Case {
    // Whether the callback claims a handler for the market scheme in this case.
    bool handler;
    std::string address;
    std::string opened;
  };
  const std::vector<Case> cases = {
      {false, "market://details?id=com.commando.game",
       "https://store.test/details?id=com.commando.game"},
      {false, "market://details?id=com.x&referrer=menu", "https://store.test/details?id=com.x"},
      {false, "market://search?q=pub:Someone", "https://store.test/search?q=pub:Someone"},
      {true, "market://details?id=com.commando.game", "market://details?id=com.commando.game"},
      {false, "https://example.test/privacy", "https://example.test/privacy"},
  };
  // The second case shows that only the id is carried over and the referrer is dropped. The fourth
  // goes through unchanged because a handler exists, and the last because it is no store address.
  for (const Case& c : cases) {
    DesktopUrlOpener opener(script_.string(), links(), [&c](std::string_view scheme) {
      return c.handler && scheme == "market";
    });
    opener.open(c.address);
    opener.waitForOpeners();
    EXPECT_THAT(received(), ElementsAre(c.opened, "1")) << c.address;
  }
}

TEST_F(UrlOpenerTest, AddressesThatCannotBeOpenedAreLoggedAndNotStarted) {
  DesktopUrlOpener opener(script_.string(), links(), [](std::string_view) { return false; });
  // An empty id, a store page with no web counterpart, an empty address, one that a program would
  // take for an option, and one with a zero byte inside. The last needs its length of 3, because
  // building it from the literal alone would stop at the zero.
  for (const std::string& address :
       {std::string("market://details?id="), std::string("market://apps"), std::string(""),
        std::string("--help"), std::string("a\0b", 3)}) {
    opener.open(address);
  }
  opener.waitForOpeners();
  // The script creates this file whenever it runs, so its absence proves that nothing was started.
  EXPECT_FALSE(fs::exists(received_));
  EXPECT_EQ(Log::lines().size(), 5u);
  EXPECT_TRUE(Log::contains("Open address: no handler for \"market://apps\""));
}

TEST_F(UrlOpenerTest, AMissingOpenerProgramIsLogged) {
  DesktopUrlOpener opener((folder_.path() / "no-such-opener").string(), links());
  opener.open("https://example.test/");
  // The log is read without waiting, so the failed start has to be reported by open() itself.
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_NE(Log::lines()[0].text.find("cannot start"), std::string::npos);
}

TEST(StoreWebAddress, OnlyStorePagesAndSearchesMap) {
  EXPECT_EQ(storeWebAddressFor("market://details?id=a.b", links()),
            "https://store.test/details?id=a.b");
  EXPECT_EQ(storeWebAddressFor("market://details?x=1&id=a.b", links()),
            "https://store.test/details?id=a.b");
  // The key must be exactly id, so idx does not count. An empty result means that the address has
  // no web counterpart.
  EXPECT_EQ(storeWebAddressFor("market://details?idx=a", links()), "");
  EXPECT_EQ(storeWebAddressFor("https://details?id=a", links()), "");
}

TEST(RecordingUrlOpener, KeepsEveryAddress) {
  RecordingUrlOpener recorder;
  recorder.open("a");
  recorder.open("b c");
  EXPECT_THAT(recorder.opened(), ElementsAre("a", "b c"));
}

}  // namespace
}  // namespace engine
