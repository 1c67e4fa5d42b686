#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/game_host.h"
#include "app/windowed_game_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/kits/local_ad_service.h"
#include "platform/render/window.h"

namespace app {
namespace {

constexpr int kSplash = 0;
constexpr int kMainMenu = 1;
constexpr int kChapterScreen = 2;
constexpr int kFirstMission = 4;

// The shipped game in its window on a fresh save, driven by SDL events alone, as a player
// without a mouse would: a keyboard, or a game controller.
class MenuKeysTest : public WindowedGameFixture {
 protected:
  void SetUp() override {
    WindowedGameFixture::SetUp();
    if (IsSkipped()) {
      return;
    }
    HostOptions options;
    options.dataDir = std::filesystem::path(COMMANDO_SOURCE_DIR) / "data";
    options.saveDir = save_.path();
    host_ = std::make_unique<GameHost>(options);
    engine::Log::setEcho(false);
    std::string error;
    host_->handInputToWindow();
    window_ = engine::render::GameWindow::open(host_->engine(), {}, error);
    ASSERT_NE(window_, nullptr) << error;
    window_->setAdService(&host_->services().ads());
  }
  void TearDown() override {
    window_.reset();
    host_.reset();
    WindowedGameFixture::TearDown();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      window_->frame(GameHost::kFrameSeconds);
    }
  }
  int scene() { return host_->scenes().activeScene().buildIndex(); }
  // Runs frames until the scene is loaded; false after `seconds`.
  bool reach(int index, int seconds = 10) {
    for (int i = 0; i < seconds * GameHost::kFramesPerSecond && scene() != index; ++i) {
      frames(1);
    }
    return scene() == index;
  }
  // Runs frames until the object at `path` is active; false after `seconds`.
  bool shows(const std::string& path, int seconds = 10) {
    for (int i = 0; i < seconds * GameHost::kFramesPerSecond; ++i) {
      if (const engine::GameObject* o = host_->scenes().findByPath(path);
          o && o->activeInHierarchy()) {
        return true;
      }
      frames(1);
    }
    return false;
  }
  // Gives a full-screen ad `seconds` to come up and sends it away with `back`.
  void dismissAds(const std::function<void()>& back, int seconds = 3) {
    for (int i = 0; i < seconds * GameHost::kFramesPerSecond; ++i) {
      const engine::AdScreen& ad = host_->services().ads().screen();
      if (ad.fullScreen != engine::FullScreenAd::None && ad.closeButton) {
        back();
      }
      frames(1);
    }
    ASSERT_EQ(host_->services().ads().screen().fullScreen, engine::FullScreenAd::None);
  }

  static std::uint32_t windowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
  void key(SDL_Scancode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = windowId();
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&event);
    frames(2);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    frames(2);
  }
  void pad(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<std::uint8_t>(button);
    event.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    frames(2);
    event.type = SDL_CONTROLLERBUTTONUP;
    event.cbutton.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    frames(2);
  }
  void stick(SDL_GameControllerAxis axis, std::int16_t value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<std::uint8_t>(axis);
    event.caxis.value = value;
    SDL_PushEvent(&event);
    frames(2);
    event.caxis.value = 0;
    SDL_PushEvent(&event);
    frames(2);
  }

  // From the splash to the first mission, through it and back to the main menu, with `press`
  // pressing the focused control, `back` going back and `down` and `up` moving the focus.
  void playThrough(const std::function<void()>& press, const std::function<void()>& back,
                   const std::function<void()>& down, const std::function<void()>& up) {
    ASSERT_EQ(scene(), kSplash);
    ASSERT_TRUE(reach(kMainMenu));
    frames(30);
    press();  // shows the focus on "Start"
    press();
    ASSERT_TRUE(reach(kChapterScreen));
    dismissAds(back);
    press();  // shows the focus on chapter 1
    press();
    frames(30);
    down();  // from the panel's first level button, down and back up
    up();
    press();
    ASSERT_TRUE(reach(kFirstMission));
    dismissAds(back);
    // Back skips the opening cutscene once its skip button shows, then pauses the fight; the
    // pause panel's Home, the lowest button, goes to the main menu (the first key may only show
    // the focus, and a key down from the lowest one stays there).
    ASSERT_TRUE(shows("/Mission/Screens/Cutscene/Skip"));
    back();
    ASSERT_TRUE(shows("/Mission/UiMain"));
    back();
    ASSERT_TRUE(shows("/Mission/UiMain/HUD/PausePanel"));
    down();
    down();
    down();
    press();
    ASSERT_TRUE(reach(kMainMenu));
    frames(30);
    back();  // the main menu's exit panel, focused on its first button, "Quit"
    frames(30);
    EXPECT_FALSE(host_->engine().quitRequested());
    press();
    EXPECT_TRUE(host_->engine().quitRequested());
  }

  std::unique_ptr<GameHost> host_;
  std::unique_ptr<engine::render::GameWindow> window_;
};

TEST_F(MenuKeysTest, AKeyboardAloneGoesFromTheSplashToAMissionAndBack) {
  playThrough([this] { key(SDL_SCANCODE_RETURN); }, [this] { key(SDL_SCANCODE_ESCAPE); },
              [this] { key(SDL_SCANCODE_DOWN); }, [this] { key(SDL_SCANCODE_UP); });
}

TEST_F(MenuKeysTest, AControllerAloneGoesFromTheSplashToAMissionAndBack) {
  playThrough([this] { pad(SDL_CONTROLLER_BUTTON_A); }, [this] { pad(SDL_CONTROLLER_BUTTON_B); },
              [this] { stick(SDL_CONTROLLER_AXIS_LEFTY, 30000); },
              [this] { pad(SDL_CONTROLLER_BUTTON_DPAD_UP); });
}

}  // namespace
}  // namespace app
