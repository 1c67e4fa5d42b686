#include "app/application.h"

#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/run_director.h"
#include "app/game_host.h"
#include "app/script_runner.h"
#include "enemies/soldier_debug_overlay.h"
#include "platform/engine/component_class.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace app {
namespace {

// A save folder of the demo's own, removed when the run ends, so the demo always walks a fresh
// store and leaves the player's alone.
class DemoSaveFolder {
 public:
  DemoSaveFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "commando-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~DemoSaveFolder() {
    std::error_code ignored;
    if (!path_.empty()) {
      std::filesystem::remove_all(path_, ignored);
    }
  }
  DemoSaveFolder(const DemoSaveFolder&) = delete;
  DemoSaveFolder& operator=(const DemoSaveFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int Application::run() {
  // The demo runs headless when neither a script nor a frame count is given.
  const bool demo = !options_.frames && options_.script.empty() && !options_.autoplay;
  std::optional<DemoSaveFolder> demoSave;
  HostOptions hostOptions = options_.host;
  // The bot plays a fresh campaign of its own and leaves the player's progress alone.
  if (((options_.headless && demo) || options_.autoplay) && hostOptions.saveDir.empty()) {
    hostOptions.saveDir = demoSave.emplace().path();
  }
  std::optional<GameHost> started;
  try {
    started.emplace(hostOptions);
  } catch (const engine::ClassRegistrationError& error) {
    // A class that describes itself wrongly is a build fault: nothing can run until it is mended.
    err_ << error.what() << "\n";
    return 70;
  }
  if (const std::filesystem::path data = started->paths().dataDir();
      !std::filesystem::is_directory(data / "scenes")) {
    err_ << "commando: no game data: " << data.string()
         << " holds no scenes folder; pass the data folder with --data\n";
    return kNoGameData;
  }
  game::SoldierDebugOverlay::instance().setShown(options_.debugOverlay);
  if (started->store().heldElsewhere()) {
    err_ << "commando: another copy of the game is running with the save folder "
         << started->paths().userDataDir().string()
         << "; close it first (this one changed nothing)\n";
    return kAlreadyRunning;
  }
  if (!options_.headless) {
    if (windowed_) {
      const auto script = [&] {
        return options_.autoplay ? runAutoplay(*started) : runScript(*started, options_.script);
      };
      if (const std::optional<int> status = windowed_(*started, options_, script)) {
        return *status;
      }
    } else {
      engine::Log::info("no windowed mode in this build: running headless");
    }
    if (demo && hostOptions.saveDir.empty()) {
      // No window: the demo goes on headless, on a save of its own.
      hostOptions.saveDir = demoSave.emplace().path();
      started.reset();
      started.emplace(hostOptions);
    }
  }
  if (!options_.screenshot.empty()) {
    engine::Log::warning("--screenshot needs the window; no picture is written");
  }
  if (options_.autoplay) {
    return runAutoplay(*started);
  }
  if (options_.frames) {
    return runFrames(*started, *options_.frames);
  }
  if (!options_.script.empty()) {
    return runScript(*started, options_.script);
  }
  return runScript(*started, started->paths().dataFile("scripts/demo.txt").string());
}

int Application::runFrames(GameHost& host, std::int64_t frames) {
  for (std::int64_t i = 0; i < frames && !host.engine().quitRequested(); ++i) {
    host.frame();
  }
  return ScriptRunner::kPassed;
}

int Application::runAutoplay(GameHost& host) {
  std::vector<autoplay::LevelId> levels =
      options_.autoplayLevels.empty() ? autoplay::wholeCampaign() : options_.autoplayLevels;
  autoplay::RunDirector director(host, std::move(levels), options_.host.seed, out_,
                                 options_.autoplayLevelLimit);
  return director.run();
}

int Application::runScript(GameHost& host, const std::string& source) {
  std::string text;
  if (source == "-") {
    text.assign(std::istreambuf_iterator<char>(in_), std::istreambuf_iterator<char>());
  } else {
    engine::TextReadResult read = engine::readTextFile(source);
    if (!read.ok()) {
      engine::Log::error("cannot run the script: " + read.error);
      return ScriptRunner::kFailed;
    }
    text = std::move(read.contents);
  }
  ScriptRunner runner(host, out_, err_);
  return runner.run(text);
}

}  // namespace app
