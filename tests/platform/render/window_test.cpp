#include "platform/render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/color_grading.h"
#include "platform/engine/graphics/light.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/graphics/outline_effect.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/ui_screen.h"
#include "platform/kits/local_ad_service.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/frame_stats_overlay.h"
#include "platform/render/scene_renderer.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

namespace engine::render {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A screenshot read back from its PNG file.
class Picture {
 public:
  explicit Picture(const fs::path& file) {
    int channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
    if (data != nullptr) {
      pixels_.assign(data, data + static_cast<std::size_t>(width_ * height_ * 3));
      stbi_image_free(data);
    }
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // x from the left, y from the bottom, as the UI counts.
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  std::size_t distinctColours() const {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 2 < pixels_.size(); i += 3) {
      seen.insert(pixels_[i] << 16 | pixels_[i + 1] << 8 | pixels_[i + 2]);
    }
    return seen.size();
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

void expectColour(Rgb actual, Rgb expected, int tolerance = 4) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!VirtualDisplay::ensure(why)) {
      GTEST_SKIP() << "no display for window tests: " << why;
    }
  }
  void TearDown() override {
    window_.reset();
    game_.reset();
  }

  void open(int scene, WindowOptions options = {}) {
    game_ = std::make_unique<FixtureGame>(scene);
    std::string error;
    window_ = GameWindow::open(game_->engine(), options, error);
    ASSERT_NE(window_, nullptr) << error;
  }

  // Runs frames of a fixed length and reads back the last one.
  Picture shoot(std::int64_t frames = 2) {
    RunOptions run;
    run.frames = frames;
    run.fixedFrameSeconds = kFrame;
    run.screenshot = dir_ / "shot.png";
    EXPECT_EQ(window_->run(run), 0);
    return Picture(run.screenshot);
  }

  static SDL_Event windowEvent(std::uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.window.event = what;
    return event;
  }

  // A mouse button at a point of the UI (origin lower left), as the window reports it.
  void mouse(bool down, float x, float y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(x);
    event.button.y = static_cast<int>(static_cast<float>(window_->height()) - y);
    SDL_PushEvent(&event);
  }

  support::TempDir dir_{"window"};
  std::unique_ptr<FixtureGame> game_;
  std::unique_ptr<GameWindow> window_;
};

constexpr Rgb kButton{0xD0, 0x40, 0x20};
constexpr Rgb kBackground{0x20, 0x28, 0x30};

TEST_F(WindowTest, TheMenuScreenshotShowsTheButtonInItsColour) {
  open(0);
  ASSERT_EQ(window_->width(), 1280);
  ASSERT_EQ(window_->height(), 720);
  EXPECT_EQ(UiScreen::width(), 1280);
  const Picture shot = shoot();
  ASSERT_EQ(shot.width(), 1280);
  ASSERT_EQ(shot.height(), 720);
  EXPECT_GT(shot.distinctColours(), 10u);

  // The button spans (480, 255) to (800, 345); its label sits in the middle.
  expectColour(shot.at(500, 300), kButton);
  expectColour(shot.at(780, 260), kButton);
  expectColour(shot.at(470, 300), kBackground);
  bool labelDrawn = false;
  for (int x = 600; x < 680 && !labelDrawn; ++x) {
    const Rgb p = shot.at(x, 300);
    labelDrawn = p.r > 240 && p.g > 240 && p.b > 240;
  }
  EXPECT_TRUE(labelDrawn);
  // The non-interactable button shows darker and half transparent over the background.
  const Rgb locked = shot.at(500, 160);
  expectColour(
      locked,
      {(kButton.r * 78 / 100 + kBackground.r) / 2, (kButton.g * 78 / 100 + kBackground.g) / 2,
       (kButton.b * 78 / 100 + kBackground.b) / 2},
      6);
  // Three quarters of the badge are filled, clockwise from the bottom: the lower right quarter
  // is not.
  expectColour(shot.at(190 - 30, 560 + 30), {0x20, 0xC0, 0x40}, 8);
  expectColour(shot.at(190 + 30, 560 - 30), kBackground);
  // The picture keeps its square shape in its wide rect, the right way up.
  expectColour(shot.at(1090, 580), {230, 30, 30});
  expectColour(shot.at(1090, 540), {30, 60, 230});
  expectColour(shot.at(1030, 560), kBackground);
}

TEST_F(WindowTest, AMouseClickTapsTheButtonAndShowsItPressed) {
  open(0);
  ClickCounter& counter = game_->component<ClickCounter>("/Probe");
  mouse(true, 640, 300);
  const Picture pressed = shoot(1);
  expectColour(pressed.at(500, 300),
               {kButton.r * 78 / 100, kButton.g * 78 / 100, kButton.b * 78 / 100}, 6);
  EXPECT_EQ(counter.clicks, 0);
  mouse(false, 650, 310);
  EXPECT_TRUE(window_->frame(kFrame));
  EXPECT_EQ(counter.clicks, 1);

  // Down on the button, up beside it: no click.
  mouse(true, 640, 300);
  EXPECT_TRUE(window_->frame(kFrame));
  mouse(false, 100, 100);
  EXPECT_TRUE(window_->frame(kFrame));
  EXPECT_TRUE(window_->frame(kFrame));
  EXPECT_EQ(counter.clicks, 1);
}

// The X server's own focus changes come whenever it likes; the test keeps only its own.
constexpr Sint32 kPushedByTest = 4242;

int onlyPushedFocusEvents(void*, SDL_Event* event) {
  const bool focus =
      event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                         event->window.event == SDL_WINDOWEVENT_FOCUS_LOST);
  return !focus || event->window.data1 == kPushedByTest ? 1 : 0;
}

TEST_F(WindowTest, LosingFocusPausesTheApplicationUntilItComesBack) {
  open(0);
  SDL_SetEventFilter(onlyPushedFocusEvents, nullptr);
  InputProbe& probe = game_->component<InputProbe>("/Probe");
  EXPECT_TRUE(window_->frame(kFrame));
  EXPECT_TRUE(window_->focused());
  SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  lost.window.data1 = kPushedByTest;
  SDL_PushEvent(&lost);
  EXPECT_TRUE(window_->frame(kFrame));
  EXPECT_FALSE(window_->focused());
  EXPECT_TRUE(game_->engine().applicationPaused());
  EXPECT_TRUE(window_->audioMuted());
  SDL_Event gained = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  gained.window.data1 = kPushedByTest;
  SDL_PushEvent(&gained);
  EXPECT_TRUE(window_->frame(kFrame));
  EXPECT_FALSE(game_->engine().applicationPaused());
  EXPECT_FALSE(window_->audioMuted());
  EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
  SDL_SetEventFilter(nullptr, nullptr);
}

TEST_F(WindowTest, EscapeIsTheCancelButton) {
  open(0);
  InputProbe& probe = game_->component<InputProbe>("/Probe");
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  EXPECT_TRUE(window_->frame(kFrame));
  EXPECT_TRUE(probe.cancelDown);
}

// Without vsync nothing in the swap waits: the target frame rate alone paces the frames, by
// sleeping between them. Measured on the pacer's own clock, a paced run is never faster than the
// target, however busy the machine; how close it comes to the target is measured in
// bench/render_bench (BM_PacedRun).
TEST_F(WindowTest, WithoutVsyncTheTargetFrameRatePacesTheFrames) {
  open(0, WindowOptions{.width = 320, .height = 240, .vsync = false});
  game_->engine().clock().setTargetFrameRate(60);
  RunOptions run;
  run.seconds = 1;
  const std::int64_t before = window_->framesDrawn();
  const std::uint64_t began = SDL_GetPerformanceCounter();
  EXPECT_EQ(window_->run(run), 0);
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - began) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  const std::int64_t drawn = window_->framesDrawn() - before;
  ASSERT_GT(drawn, 0);
  // Every frame waits out its 1/60 s, the last one included.
  EXPECT_GE(elapsed, static_cast<double>(drawn) / 60 * 0.999) << drawn << " frames";
  EXPECT_LE(drawn, 61);
  EXPECT_LE(window_->frameStats().framesPerSecond(), 66);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
  open(0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(window_->run(RunOptions{}), 0);
  EXPECT_TRUE(window_->closed());
  EXPECT_FALSE(window_->frame(kFrame));
}

TEST_F(WindowTest, TheUiFollowsTheWindowSize) {
  open(0, WindowOptions{.width = 800, .height = 600});
  EXPECT_EQ(UiScreen::width(), 800);
  EXPECT_EQ(UiScreen::height(), 600);
  const Picture shot = shoot();
  ASSERT_EQ(shot.width(), 800);
  // The canvas scales with the screen: the button stays in the middle, a little lower.
  expectColour(shot.at(300, 256), kButton);

  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1000, 500);
  for (int i = 0; i < 20 && UiScreen::width() != 1000; ++i) {
    SDL_Delay(10);
    EXPECT_TRUE(window_->frame(kFrame));
  }
  EXPECT_EQ(UiScreen::width(), 1000);
  EXPECT_EQ(UiScreen::height(), 500);
  EXPECT_EQ(shoot(1).width(), 1000);
}

TEST_F(WindowTest, AFullScreenAdCoversTheMenuAndTakesItsTaps) {
  open(0);
  AdBehaviourSettings quick;
  quick.banner.loadDelaySeconds = 0;
  quick.interstitial.loadDelaySeconds = 0;
  LocalAdService ads(game_->engine(), quick);
  window_->setAdService(&ads);
  auto banner = ads.createBanner("unit-b", AdSize::SmartBanner, AdPosition::Bottom);
  auto interstitial = ads.createInterstitial("unit-i");
  banner->loadAd(AdRequest{});
  interstitial->loadAd(AdRequest{});
  shoot(2);
  ASSERT_TRUE(interstitial->isLoaded());
  ASSERT_TRUE(ads.screen().bannerVisible);
  interstitial->show();
  const Picture covered = shoot(1);
  const Rgb over = covered.at(500, 300);
  EXPECT_LT(over.r, 40) << "the ad hides the button";

  // A tap on the ad where the button lies beneath does not reach the button; the close button
  // closes the ad.
  ClickCounter& counter = game_->component<ClickCounter>("/Probe");
  mouse(true, 500, 300);
  mouse(false, 500, 300);
  shoot(2);
  EXPECT_EQ(counter.clicks, 0);
  EXPECT_EQ(ads.screen().fullScreen, FullScreenAd::Interstitial);
  const Vector2 close{1280 - AdOverlay::kCloseButtonSize / 2 - 16,
                      720 - AdOverlay::kCloseButtonSize / 2 - 16};
  mouse(true, close.x, close.y);
  mouse(false, close.x, close.y);
  const Picture menu = shoot(2);
  EXPECT_EQ(ads.screen().fullScreen, FullScreenAd::None);
  expectColour(menu.at(500, 300), kButton);
  // The banner strip along the bottom is light.
  EXPECT_GT(menu.at(200, 10).r, 200);
  window_->setAdService(nullptr);
}

// ---- The 3D view

constexpr Rgb kSky{0x30, 0x60, 0xA0};

TEST_F(WindowTest, TheWorldShowsLitMeshesUnderTheUi) {
  open(1);
  const Picture shot = shoot();
  const Rgb crate = shot.at(640, 360);
  EXPECT_GT(crate.r, 120);
  EXPECT_LT(crate.g, 60);
  EXPECT_LT(crate.b, 60);
  const Rgb ground = shot.at(640, 60);
  EXPECT_GT(ground.g, ground.r + 30);
  EXPECT_GT(ground.g, ground.b + 30);
  expectColour(shot.at(640, 700), kSky);
  expectColour(shot.at(20, 700), {0xFF, 0x00, 0xFF});
  // The textured poster, the right way up.
  const Camera& eye = game_->component<Camera>("/Eye");
  const Vector3 upper = eye.WorldToScreenPoint({-2.5f, 1.8f, 0});
  const Vector3 lower = eye.WorldToScreenPoint({-2.5f, 1.2f, 0});
  const Rgb top = shot.at(static_cast<int>(upper.x), static_cast<int>(upper.y));
  const Rgb bottom = shot.at(static_cast<int>(lower.x), static_cast<int>(lower.y));
  EXPECT_GT(top.r, top.b + 100);
  EXPECT_GT(bottom.b, bottom.r + 100);
}

TEST_F(WindowTest, SaturationTurnsTheWorldGreyButNotTheUi) {
  open(1);
  game_->component<ColorGrading>("/Eye").setSaturation(-100);
  const Picture shot = shoot();
  const Rgb crate = shot.at(640, 360);
  EXPECT_NEAR(crate.r, crate.g, 2);
  EXPECT_NEAR(crate.g, crate.b, 2);
  EXPECT_GT(crate.r, 20);
  expectColour(shot.at(20, 700), {0xFF, 0x00, 0xFF});
}

TEST_F(WindowTest, TheScreenFadeCoversTheViewWithTheMaterialColour) {
  open(1);
  ScreenFade& fade = game_->component<ScreenFade>("/Eye");
  fade.fadeMaterial->setColor(Color(0, 0, 0, 0));
  const Picture clear = shoot();
  EXPECT_GT(clear.at(640, 360).r, 120);

  fade.fadeMaterial->setColor(Color(0, 0, 0, 1));
  const Picture black = shoot();
  expectColour(black.at(640, 360), {0, 0, 0}, 1);
  expectColour(black.at(640, 700), {0, 0, 0}, 1);
  expectColour(black.at(20, 700), {0xFF, 0x00, 0xFF});

  fade.fadeMaterial->setColor(Color(1, 1, 1, 0.5f));
  const Picture half = shoot();
  expectColour(half.at(640, 700), {(kSky.r + 255) / 2, (kSky.g + 255) / 2, (kSky.b + 255) / 2});
}

TEST_F(WindowTest, OutlinedObjectsGetARimOfTheLineColour) {
  open(1);
  const Picture plain = shoot();
  // Walk right from the crate's centre to the first pixel that is no longer red.
  int edge = 640;
  while (edge < 1279 && plain.at(edge, 360).r > 120 && plain.at(edge, 360).g < 60) {
    ++edge;
  }
  ASSERT_LT(edge, 1279);
  GameObject* crate = game_->engine().scenes().findByPath("/Crate");
  game_->component<OutlineEffect>("/Eye").addOutline(*crate);
  const Picture outlined = shoot();
  expectColour(outlined.at(edge + 2, 360), {0xFF, 0xFF, 0x00}, 8);
  // The crate itself keeps its colour.
  expectColour(outlined.at(640, 360), plain.at(640, 360), 2);
}

// Where the sun's ray through a point meets the ground (y = 0), on screen.
Vector3 shadowOnGround(const Camera& eye, const Light& sun, Vector3 point) {
  const Vector3 ray = sun.transform().forward();
  return eye.WorldToScreenPoint(point + ray * (point.y / -ray.y));
}

TEST_F(WindowTest, TheSunCastsShadowsThatItsSettingsTurnOff) {
  open(1);
  const Camera& eye = game_->component<Camera>("/Eye");
  Light& sun = game_->component<Light>("/Sun");
  // Below the crate's lower edge, pushed along the sun's ray to the ground.
  const Vector3 under = shadowOnGround(eye, sun, {0, 0.4f, -0.5f});
  const Vector3 open = eye.WorldToScreenPoint({3.5f, 0, -3});
  const auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
  const Picture shadowed = shoot();
  const Rgb dark = shadowed.at(static_cast<int>(under.x), static_cast<int>(under.y));
  const Rgb lit = shadowed.at(static_cast<int>(open.x), static_cast<int>(open.y));
  EXPECT_LT(brightness(dark) * 10, brightness(lit) * 8) << "the crate's shadow darkens the ground";

  sun.setShadows(false);
  const Picture plain = shoot();
  const Rgb unshadowed = plain.at(static_cast<int>(under.x), static_cast<int>(under.y));
  EXPECT_GT(brightness(unshadowed) * 10, brightness(lit) * 9);

  sun.setShadows(true);
  sun.setShadowStrength(0);
  const Picture none = shoot();
  expectColour(none.at(static_cast<int>(under.x), static_cast<int>(under.y)), unshadowed, 2);
}

TEST_F(WindowTest, FogFadesTheDistanceIntoItsColourAndTheSkyTakesItsColours) {
  open(1);
  RenderSettings& settings = game_->component<RenderSettings>("/Settings");
  settings.setFogColor(Color(1, 0, 1, 1));
  settings.setFogStartDistance(0);
  settings.setFogEndDistance(0.5f);
  const Picture foggy = shoot();
  expectColour(foggy.at(640, 360), {0xFF, 0x00, 0xFF}, 2);
  expectColour(foggy.at(640, 60), {0xFF, 0x00, 0xFF}, 2);

  // Fog that starts past the crate leaves it as it is; without fog, the same.
  settings.setFogStartDistance(50);
  settings.setFogEndDistance(60);
  const Rgb clear = shoot().at(640, 360);
  EXPECT_GT(clear.r, 120);
  EXPECT_LT(clear.b, 60);
  settings.setFogStartDistance(0);
  settings.setFog(false);
  expectColour(shoot().at(640, 360), clear, 2);

  Camera& eye = game_->component<Camera>("/Eye");
  eye.setClearFlags(CameraClearFlags::Skybox);
  const Color sky(0.2f, 0.4f, 0.6f, 1);
  settings.setSkyTopColor(sky);
  settings.setSkyHorizonColor(sky);
  settings.setSkyGroundColor(sky);
  expectColour(shoot().at(640, 700), {51, 102, 153}, 2);
}

// Rows of small crates before and behind the camera: those behind are not drawn, and those in
// view take one draw for all of them.
TEST_F(WindowTest, ShapesOutOfViewAreSkippedAndRepeatedOnesDrawTogether) {
  open(1);
  Scene& scene = *game_->engine().scenes().findByPath("/Crate")->scene();
  for (int i = 0; i < 200; ++i) {
    const float behind = i % 2 == 0 ? 1.0f : -1.0f;
    GameObject& crate = scene.createRoot("Small" + std::to_string(i));
    crate.transform().setPosition(
        {static_cast<float>(i % 20) - 10, 0.25f, -6 + behind * (4 + static_cast<float>(i / 20))});
    crate.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    crate.addComponent<MeshRenderer>().setMesh(PrimitiveType::Cube);
  }
  shoot();
  const SceneRenderer::Stats& stats = window_->sceneRenderer().stats();
  EXPECT_GE(stats.shapesCulled, 100);
  EXPECT_GE(stats.shapesDrawn, 60);
  // Cubes, the poster, the ground, and their shadows.
  EXPECT_LE(stats.drawCalls, 8);
  EXPECT_GT(stats.shadowCasters, 0);
}

// Without DISPLAY (and WAYLAND_DISPLAY) in the environment, for as long as it lives.
class NoDisplay {
 public:
  NoDisplay()
      : display_(take("DISPLAY")),
        wayland_(take("WAYLAND_DISPLAY")),
        driver_(take("SDL_VIDEODRIVER")) {}
  ~NoDisplay() {
    give("DISPLAY", display_);
    give("WAYLAND_DISPLAY", wayland_);
    give("SDL_VIDEODRIVER", driver_);
  }

 private:
  static std::string take(const char* name) {
    const char* value = std::getenv(name);
    std::string saved = value != nullptr ? value : "";
    unsetenv(name);
    return saved;
  }
  static void give(const char* name, const std::string& value) {
    value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
  }
  std::string display_, wayland_, driver_;
};

TEST(WindowWithoutDisplayTest, OpeningFailsWithAClearMessage) {
  const NoDisplay none;
  FixtureGame game(0);
  for (const char* driver : {"", "x11"}) {
    SCOPED_TRACE(driver);
    if (*driver != 0) {
      setenv("SDL_VIDEODRIVER", driver, 1);
    }
    std::string error;
    EXPECT_EQ(GameWindow::open(game.engine(), WindowOptions{}, error), nullptr);
    EXPECT_EQ(error.rfind("no display: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace engine::render
