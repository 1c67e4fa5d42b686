#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/command_line.h"
#include "app/game_host.h"

namespace app {

// The commando program once its options are read: starts the game and runs it headless, by a
// script, for a number of frames, by the autoplay bot, or through the demo script of the data
// folder.
class Application {
 public:
  // Runs the game in a window: the exit status, or empty when no window could be opened (the
  // run then goes on headless). `runScript` runs the script of the options.
  using WindowedRun =
      std::function<std::optional<int>(GameHost&, const Options&, const std::function<int()>&)>;

  Application(const Options& options, std::istream& in, std::ostream& out, std::ostream& err,
              WindowedRun windowed = {})
      : options_(options), in_(in), out_(out), err_(err), windowed_(std::move(windowed)) {}

  // Another copy of the game holds the save folder.
  static constexpr int kAlreadyRunning = 3;
  // No data folder holding the game's scenes was found.
  static constexpr int kNoGameData = 4;

  // The exit status: 0 when the run went through, 1 when a script failed or could not be read,
  // kAlreadyRunning when another copy of the game holds the save folder, kNoGameData without the
  // game's data. The headless demo runs on a fresh save folder of its own unless one is given.
  int run();

 private:
  int runFrames(GameHost& host, std::int64_t frames);
  int runScript(GameHost& host, const std::string& source);
  // The bot's run: 0 when it won every level it was given.
  int runAutoplay(GameHost& host);

  const Options& options_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  WindowedRun windowed_;
};

}  // namespace app
