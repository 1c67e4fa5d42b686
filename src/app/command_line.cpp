/*
 * Binds each command-line option to a field of Options through CLI11, then parses argv once at the
 * end. Checks, exclusions and needs are declared up front, so a refusal by one of them, or by a
 * callback that throws, surfaces as a ParseError in the one try block and becomes an exit status.
 * A field whose option is not given keeps the default from Options.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace app {

// An empty result means the program should go on. When a status comes back, some fields may
// already hold values from the command line, so options should not be used then.
std::optional<int> parseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::ostream& out, std::ostream& err) {
  CLI::App cli{"commando: a third-person action game"};
  cli.add_flag("--headless", options.headless,
               "Run without a window at a fixed frame time of 1/60 s, so every run is repeatable");
  auto* script = cli.add_option("--script", options.script,
                                "Follow the headless script in FILE; - reads it from standard "
                                "input")
                     ->type_name("FILE");
  auto* frames = cli.add_option("--frames", options.frames, "Run N frames, then stop")
                     ->type_name("N")
                     ->check([](const std::string& value) {
                       // A check that returns text refuses the value with that text; an empty
                       // string accepts it. The sign is tested here because -5 would convert
                       // without complaint to the signed 64-bit field.
                       return value.starts_with('-')
                                  ? "expected a number of frames from 0 up, found " + value
                                  : std::string();
                     });
  // CLI11 applies an exclusion in both directions, so one call covers either order of the two
  // options.
  frames->excludes(script);
  auto* autoplay =
      cli.add_flag("--autoplay", options.autoplay,
                   "Let the bot play the campaign through the player's controls and "
                   "print a line a level; exit status 0 only when it wins every level");
  autoplay->excludes(script)->excludes(frames);
  cli.add_option_function<std::string>(
         "--levels",
         [&options](const std::string& value) {
           std::string error;
           // An empty list is the sign of failure, with the reason in error. It must not pass on,
           // since an empty autoplayLevels is also the state without --levels, where every level
           // is played.
           options.autoplayLevels = autoplay::parseLevelRange(value, error);
           if (options.autoplayLevels.empty()) {
             throw CLI::ValidationError("--levels", error);
           }
         },
         "With --autoplay: play the levels FROM-TO (1-0-2-8) or one level (1-3) instead of all")
      ->type_name("FROM-TO")
      ->needs(autoplay);
  // PositiveNumber refuses 0 as well as negative values. Its description is emptied so that the
  // help shows only SECONDS as the value's type.
  cli.add_option("--level-limit", options.autoplayLevelLimit,
                 "With --autoplay: game seconds a level may take, restarts included, before the "
                 "bot reports it stuck and goes on (default 900)")
      ->type_name("SECONDS")
      ->check(CLI::PositiveNumber.description(""))
      ->needs(autoplay);
  cli.add_option_function<std::string>(
         "--window",
         [&options](const std::string& value) {
           int width = 0;
           int height = 0;
           char x = 0;
           char rest = 0;
           // Exactly three conversions must succeed; the fourth is there to catch trailing text.
           // 1280x720 gives 3 and passes, 1280x720p gives 4 and 1280 gives 1, so both are refused.
           // Each side must lie from 1 to 16384.
           if (std::sscanf(value.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 ||
               x != 'x' || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
             throw CLI::ValidationError("--window",
                                        "expected WxH, such as 1280x720, found " + value);
           }
           // Written only after the checks, so a refused size leaves the default window size in
           // place.
           options.windowWidth = width;
           options.windowHeight = height;
         },
         "Open the window at W by H pixels (default 1280x720)")
      ->type_name("WxH");
  cli.add_flag("--fullscreen", options.fullscreen, "Open the window full screen (F11 switches)");
  cli.add_flag("--no-vsync", options.noVsync,
               "Do not wait for the display's refresh; frames are still paced by the target rate");
  cli.add_flag("--test-ads", options.testAds,
               "Show the local test ads in the window (headless and script runs always do)");
  cli.add_flag("--fps", options.showFrameStats,
               "Show the frames a second and the frame time in the corner (F3 switches)");
  cli.add_flag("--debug-overlay", options.debugOverlay,
               "Show the soldiers' sight lines and targets over the view (F4 switches)");
  cli.add_option("--screenshot", options.screenshot,
                 "Write a PNG of the last frame drawn to FILE when the run ends (windowed runs)")
      ->type_name("FILE");
  cli.add_option("--data", options.host.dataDir,
                 "Read scenes, prefabs and other game data from DIR")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  // Unlike --data, this takes a folder that does not exist yet.
  cli.add_option("--save-dir", options.host.saveDir,
                 "Keep the settings store in DIR instead of $XDG_DATA_HOME/commando")
      ->type_name("DIR");
  cli.add_option("--seed", options.host.seed, "Seed the random generator with N")
      ->type_name("N")
      ->default_val(HostOptions::kDefaultSeed);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help arrives as a ParseError too, with code 0. CLI11 has different nonzero codes for
    // different errors; they are all folded into 2.
    const int status = cli.exit(error, out, err);
    return status == 0 ? 0 : 2;
  }
  return std::nullopt;
}

}  // namespace app
