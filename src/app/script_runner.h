#pragma once

#include <ostream>
#include <string_view>

#include "app/game_host.h"
#include "app/script.h"
#include "app/script_commands.h"

namespace app {

// Drives the game by a headless script. Every line is read and checked before the first one
// runs, so a typo late in a long script fails at once. A failing line prints
// "script:LINE: COMMAND: what was expected, found what" to `err` and ends the run.
class ScriptRunner {
 public:
  static constexpr int kPassed = 0;
  static constexpr int kFailed = 1;

  ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err)
      : host_(host), commands_(host, out), err_(err) {}

  // The exit status: kPassed when every line passed, kFailed at the first that did not. A game
  // that quits during the run (Exit, then Quit) ends it with kPassed; lines after that other than
  // expect-quit do not run.
  int run(std::string_view text);
  int run(const Script& script);

 private:
  int fail(int line, std::string_view command, std::string_view message);

  GameHost& host_;
  Commands commands_;
  std::ostream& err_;
};

}  // namespace app
