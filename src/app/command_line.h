#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/level_id.h"
#include "app/host_options.h"

namespace app {

// What the command line asks for.
struct Options {
  bool headless = false;
  // A script file, "-" for standard input; empty when none was given.
  std::string script;
  // Frames to run without a script.
  std::optional<std::int64_t> frames;
  // The window's size and mode, and a picture of the last frame to write (windowed runs only).
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool noVsync = false;
  bool showFrameStats = false;
  bool testAds = false;
  std::filesystem::path screenshot;
  // The soldiers' debug drawing shown from the start (F4 switches it).
  bool debugOverlay = false;
  // The autoplay bot plays the campaign (or the levels of `autoplayLevels`, as parsed from
  // --levels) instead of a script.
  bool autoplay = false;
  std::vector<autoplay::LevelId> autoplayLevels;
  // Game seconds the bot may spend on a level before it is reported stuck.
  double autoplayLevelLimit = 900;
  HostOptions host;
};

// Reads the options. Returns the exit status when the program should stop at once: 0 after
// --help (printed to `out`), 2 after a usage error (printed to `err`).
std::optional<int> parseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace app
