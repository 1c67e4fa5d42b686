#include "app/application.h"

#include <iterator>
#include <optional>
#include <string>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "platform/engine/component_class.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace app {

int Application::run() {
  std::optional<GameHost> started;
  try {
    started.emplace(options_.host);
  } catch (const engine::ClassRegistrationError& error) {
    // A class that describes itself wrongly is a build fault: nothing can run until it is mended.
    err_ << error.what() << "\n";
    return 70;
  }
  GameHost& host = *started;
  if (host.store().heldElsewhere()) {
    err_ << "commando: another copy of the game is running with the save folder "
         << host.paths().userDataDir().string() << "; close it first (this one changed nothing)\n";
    return kAlreadyRunning;
  }
  if (!options_.headless) {
    if (windowed_) {
      const auto script = [&] { return runScript(host, options_.script); };
      if (const std::optional<int> status = windowed_(host, options_, script)) {
        return *status;
      }
    } else {
      engine::Log::info("no windowed mode in this build: running headless");
    }
  }
  if (!options_.screenshot.empty()) {
    engine::Log::warning("--screenshot needs the window; no picture is written");
  }
  if (options_.frames) {
    return runFrames(host, *options_.frames);
  }
  if (!options_.script.empty()) {
    return runScript(host, options_.script);
  }
  return runScript(host, host.paths().dataFile("scripts/demo.txt").string());
}

int Application::runFrames(GameHost& host, std::int64_t frames) {
  for (std::int64_t i = 0; i < frames && !host.engine().quitRequested(); ++i) {
    host.frame();
  }
  return ScriptRunner::kPassed;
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
