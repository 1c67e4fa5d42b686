/*
 * Feeds argument lists to parseCommandLine and checks the option fields, both those given and
 * those left at their defaults.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// Puts a program name first, as in a real argv, and discards what the parser prints. The tests
// take an empty result to mean that parsing succeeded.
std::optional<int> parse(std::vector<const char*> arguments, Options& options) {
  arguments.insert(arguments.begin(), "commando");
  std::ostringstream out;
  std::ostringstream err;
  return parseCommandLine(static_cast<int>(arguments.size()), arguments.data(), options, out, err);
}

TEST(CommandLineTest, OptionsFillTheirFields) {
  Options options;
  ASSERT_EQ(parse({"--headless", "--script", "-", "--data", "/tmp", "--save-dir", "/tmp/save",
                   "--seed", "42"},
                  options),
            std::nullopt);
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.script, "-");
  EXPECT_FALSE(options.frames.has_value());
  EXPECT_EQ(options.host.dataDir, "/tmp");
  EXPECT_EQ(options.host.saveDir, "/tmp/save");
  EXPECT_EQ(options.host.seed, 42u);

  Options defaults;
  ASSERT_EQ(parse({"--frames", "0"}, defaults), std::nullopt);
  EXPECT_FALSE(defaults.headless);
  // Zero is a value of its own here, unlike the empty optional left when --frames is absent.
  EXPECT_EQ(defaults.frames, 0);
  EXPECT_EQ(defaults.script, "");
  EXPECT_EQ(defaults.host.seed, HostOptions::kDefaultSeed);
  EXPECT_TRUE(defaults.host.dataDir.empty());
}

}  // namespace
}  // namespace app
