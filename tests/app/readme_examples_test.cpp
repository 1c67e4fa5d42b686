/*
 * Collects the README's script examples and runs each on the shipped game, so that an example
 * which no longer works fails a test. The reader walks the file line by line, and the test gives
 * every script a newly started host with empty preferences.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_scene_fixture.h"

namespace app {
namespace {

// The README's script examples: its fenced blocks without a language.
std::vector<std::string> readmeScripts() {
  std::ifstream stream(std::filesystem::path(COMMANDO_SOURCE_DIR) / "README.md");
  std::vector<std::string> scripts;
  std::string line;
  bool inScript = false;
  bool inOther = false;
  while (std::getline(stream, line)) {
    const std::size_t start = line.find_first_not_of(' ');
    const bool fence = start != std::string::npos && line.compare(start, 3, "```") == 0;
    if (fence && !inScript && !inOther) {
      // A script fence is three backticks after the indent and nothing more. "```sh" is two
      // characters longer, so its block is skipped up to the closing fence.
      inScript = line.size() == start + 3;
      inOther = !inScript;
      if (inScript) {
        scripts.emplace_back();
      }
    } else if (fence) {
      inScript = inOther = false;
    } else if (inScript) {
      scripts.back() += line + "\n";
    }
  }
  return scripts;
}

using ReadmeExamplesTest = support::GameSceneFixture;

TEST_F(ReadmeExamplesTest, EveryScriptInTheReadmeRunsOnTheShippedGame) {
  const std::vector<std::string> scripts = readmeScripts();
  // Guards against passing with nothing run, should the README's fences change.
  ASSERT_GE(scripts.size(), 2u);
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    startHost();
    // The save folder outlives a host, so preferences left by the previous script are deleted and
    // the game is started again without them.
    run("delete-prefs\n");
    startHost();
    run(script);
  }
}

}  // namespace
}  // namespace app
