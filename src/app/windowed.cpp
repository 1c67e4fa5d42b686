#include "app/windowed.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/kits/local_ad_service.h"
#include "platform/render/window.h"

namespace app {

std::optional<int> runWindowed(GameHost& host, const Options& options,
                               const std::function<int()>& runScript) {
  engine::render::WindowOptions windowOptions;
  windowOptions.width = options.windowWidth;
  windowOptions.height = options.windowHeight;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.vsync = !options.noVsync;
  windowOptions.showFrameStats = options.showFrameStats;
  std::string error;
  // The window commits input in the input stage's first place, which the host gives up first.
  host.handInputToWindow();
  auto window = engine::render::GameWindow::open(host.engine(), windowOptions, error);
  if (!window) {
    host.takeInputBack();
    engine::Log::info(error + ": running headless");
    return std::nullopt;
  }
  engine::LocalAdService& ads = host.services().ads();
  // A player at a desktop gets no ads unless asked for; scripts expect the test ads.
  if (options.script.empty() && !options.testAds && !ads.behaviour().desktopTestAds) {
    ads.setBehaviour(ads.behaviour().withoutFill());
  }
  window->setAdService(&ads);
  if (!options.script.empty() || options.autoplay) {
    // The script (or the bot) drives the frames; each one is drawn in the window too.
    host.setFrameDriver([&window](double seconds) { window->frame(seconds); });
    const int status = runScript();
    host.setFrameDriver(nullptr);
    if (!options.screenshot.empty() && !window->saveScreenshot(options.screenshot)) {
      return 1;
    }
    return status;
  }
  engine::render::RunOptions run;
  run.frames = options.frames;
  run.screenshot = options.screenshot;
  if (options.frames) {
    // A counted run (a screenshot, a test) is repeatable, as a headless one is.
    run.fixedFrameSeconds = GameHost::kFrameSeconds;
  }
  return window->run(run);
}

}  // namespace app
