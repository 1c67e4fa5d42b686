/*
 * Runs the game in an SDL window on an OpenGL 3.3 core context. open() starts SDL, makes the
 * window and context, and hands both to a GameWindow whose init() builds the renderers, input and
 * audio. run() then repeats frame(), which polls events, steps the engine, updates audio and
 * draws. Scene, UI, ads and statistics go into the off-screen picture frame_, which present()
 * copies to the window and saveScreenshot() reads back. The parts borrow from one another, so the
 * order they are built in and the order they are destroyed in both matter.
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/input/input.h"
#include "platform/engine/input/input_system.h"
#include "platform/engine/log.h"
#include "platform/engine/png.h"
#include "platform/engine/ui/ui_screen.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/audio_output.h"
#include "platform/render/device_input.h"
#include "platform/render/font_set.h"
#include "platform/render/frame_stats_overlay.h"
#include "platform/render/gl.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"

namespace engine::render {

// Picture-file sprites through the renderer's texture cache.
class WindowSpriteTextures final : public SpriteTextures {
 public:
  // Keeps a reference to the cache, which therefore has to outlive this object.
  explicit WindowSpriteTextures(TextureCache& cache) : cache_(cache) {}

  // The sprite is dereferenced for its file, so it must not be null. A texture id of 0 becomes a
  // null ImTextureID, the interface's sign for a picture that cannot be drawn; `size` is written
  // in that case too.
  ImTextureID texture(const SpriteRef& sprite, Vector2& size) override {
    const Texture& texture = cache_.get(sprite, sprite->file, false);
    size = {static_cast<float>(texture.width), static_cast<float>(texture.height)};
    return texture.id != 0 ? reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.id))
                           : nullptr;
  }

 private:
  TextureCache& cache_;
};

namespace {

// Controllers are not in this mask because they are started separately: a failure there is logged,
// while a failure of these two ends open().
constexpr std::uint32_t kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Either argument may be null, so open() can call this from whichever step failed. The context
// goes before the window it was made for.
void shutDownSdl(SDL_Window* window, SDL_GLContext context) {
  if (context != nullptr) {
    SDL_GL_DeleteContext(context);
  }
  if (window != nullptr) {
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(kSubsystems | SDL_INIT_GAMECONTROLLER);
}

// Sleeps until `deadline` on the performance counter, the last millisecond by spinning.
void waitUntil(std::uint64_t deadline) {
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  for (;;) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline) {
      return;
    }
    // Rounded down to whole milliseconds, and the sleep is one shorter still, because SDL_Delay
    // may return late. With 5.7 ms left this gives 5 and sleeps 4; with 1.9 ms left it gives 1 and
    // the loop spins until the deadline.
    const std::uint64_t milliseconds = (deadline - now) * 1000 / frequency;
    if (milliseconds > 1) {
      SDL_Delay(static_cast<Uint32>(milliseconds - 1));
    }
  }
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(Engine& engine, const WindowOptions& options,
                                             std::string& error) {
  // Touches are fingers of their own; the mouse is not made from them, nor they from it.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  const std::string driver = videoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // An offscreen or dummy driver means SDL found no real display, so it is refused unless the
  // options allow it or the hint names exactly that driver. SDL_GetHint also sees the
  // SDL_VIDEODRIVER environment variable. The whole value is compared, so a hint that merely
  // contains the name does not count.
  if ((driver == "offscreen" || driver == "dummy") && !options.allowOffscreen &&
      (asked == nullptr || driver != asked)) {
    error = "no display: SDL found only its " + driver + " video driver";
    SDL_QuitSubSystem(kSubsystems);
    return nullptr;
  }
  // The game can be played without controllers, so a failure here is logged and opening goes on.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::info(std::string("game controllers are unavailable: ") + SDL_GetError());
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window's own framebuffer needs no depth or stencil: present() copies nothing but colour
  // into it.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, options.width), std::max(1, options.height), flags);
  if (window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    shutDownSdl(nullptr, nullptr);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
    shutDownSdl(window, nullptr);
    return nullptr;
  }
  // From here the object owns the window and context. If init() fails, destroying `result` runs
  // the destructor, which copes with a half-built object, so no shutDownSdl call is needed on that
  // path.
  std::unique_ptr<GameWindow> result(new GameWindow(engine, window, context));
  if (!result->init(options, error)) {
    return nullptr;
  }
  return result;
}

GameWindow::GameWindow(Engine& engine, SDL_Window* window, void* context)
    : engine_(engine), window_(window), context_(context) {}

bool GameWindow::init(const WindowOptions& options, std::string& error) {
  SDL_GL_MakeCurrent(window_, context_);
  // A nonzero result means the interval was not accepted. That is no error, since run() paces
  // frames by the clock as well.
  if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
    Log::info("no vsync on this display: frames are paced by the target frame rate");
  } else if (!options.vsync) {
    // Set explicitly because a driver may start a new context with syncing already on.
    SDL_GL_SetSwapInterval(0);
  }
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::info(std::string("OpenGL ") + (version != nullptr ? version : "?") + " on " +
            (renderer != nullptr ? renderer : "?"));

  // The ImGui context borrows this atlas instead of making its own, so the fonts must exist before
  // the context and be freed after it.
  fonts_ = std::make_unique<FontSet>(COMMANDO_FONT_FILE);
  ImGui::CreateContext(&fonts_->atlas());
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the UI renderer cannot start on this OpenGL";
    return false;
  }
  scene_ = std::make_unique<SceneRenderer>();
  if (!scene_->init(error)) {
    return false;
  }
  frame_ = std::make_unique<RenderTarget>();
  ui_ = std::make_unique<UiRenderer>(*fonts_);
  ads_ = std::make_unique<AdOverlay>(*fonts_);
  frameStats_ = std::make_unique<FrameStatsOverlay>(*fonts_);
  frameStats_->setVisible(options.showFrameStats);
  // Holds a reference into scene_, so it has to be dropped before scene_ is.
  spriteTextures_ = std::make_unique<WindowSpriteTextures>(scene_->textures());
  device_ = std::make_unique<DeviceInput>();
  inputSystem_ = std::make_unique<InputSystem>(engine_);
  // The pointer now holds a plain pointer to ads_, which is why the destructor drops inputSystem_
  // first.
  inputSystem_->pointer().setInterceptor(ads_.get());
  audio_ = std::make_unique<AudioOutput>();
  // Comes after device_ is made, because updateSize() passes the screen size on to it.
  updateSize();
  return true;
}

GameWindow::~GameWindow() {
  // GL objects go while their context is current, before the context itself.
  SDL_GL_MakeCurrent(window_, context_);
  // Borrowers go before what they borrow from: the input system before the ads, sprite textures
  // before the scene, and the drawing parts before the fonts. After a failed init() some of these
  // are still null, and resetting a null pointer does nothing.
  audio_.reset();
  inputSystem_.reset();
  device_.reset();
  spriteTextures_.reset();
  frameStats_.reset();
  ads_.reset();
  ui_.reset();
  frame_.reset();
  scene_.reset();
  if (ImGui::GetCurrentContext() != nullptr) {
    // The backend sets this pointer when it starts, so it is null if ImGui_ImplOpenGL3_Init was
    // not reached or failed, and there is then nothing to shut down.
    if (ImGui::GetIO().BackendRendererUserData != nullptr) {
      ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui::DestroyContext();
  }
  fonts_.reset();
  Input::feed().releaseAll();
  shutDownSdl(window_, context_);
}

std::string GameWindow::videoDriver() {
  // SDL returns null while no video driver is running; that becomes an empty string.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "";
}

bool GameWindow::audioMuted() const {
  return audio_->muted();
}

void GameWindow::setAdService(LocalAdService* service) {
  ads_->setService(service);
}

bool GameWindow::fullscreen() const {
  // SDL's desktop full-screen flag includes the bit for exclusive full screen, so this test is
  // true in either mode.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::setFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Takes over the new size at once instead of waiting for the size event to be polled.
  updateSize();
}

// The drawable size is in pixels and the window size in SDL's own units, which differ on
// high-density displays. The device gets their ratio: 2560 pixels across a window 1280 wide gives
// 2.
void GameWindow::updateSize() {
  int pixelWidth = 0;
  int pixelHeight = 0;
  SDL_GL_GetDrawableSize(window_, &pixelWidth, &pixelHeight);
  int pointWidth = 0;
  int pointHeight = 0;
  SDL_GetWindowSize(window_, &pointWidth, &pointHeight);
  if (pixelWidth <= 0 || pixelHeight <= 0) {
    // Minimised: the UI keeps the last size.
    return;
  }
  width_ = pixelWidth;
  height_ = pixelHeight;
  UiScreen::setSize(width_, height_);
  device_->setScreen(
      width_, height_,
      pointWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pointWidth) : 1.0f);
}

void GameWindow::setFocused(bool focused) {
  // Repeated focus events change nothing. As focused_ starts true, a first focus-gained event is
  // ignored too.
  if (focused == focused_) {
    return;
  }
  focused_ = focused;
  if (!focused) {
    // Key and button releases that happen while another window has focus may not arrive here, so
    // held input is let go now or it could stay pressed.
    device_->releaseAll();
  }
  audio_->setMuted(!focused);
  engine_.setApplicationPaused(!focused);
}

namespace {

// Escape, or a controller's B or Start: what goes back, pauses or closes.
bool isBack(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    return event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE;
  }
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    return event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
           event.cbutton.button == SDL_CONTROLLER_BUTTON_START;
  }
  return false;
}

}  // namespace

// Empties the whole queue, even after a close event. Quit and window events end here; F11 and F3
// act on the window and still go on to the device.
void GameWindow::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      closed_ = true;
      continue;
    }
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          setFocused(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          setFocused(true);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          updateSize();
          break;
        default:
          break;
      }
      continue;
    }
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
        event.key.keysym.scancode == SDL_SCANCODE_F11) {
      setFullscreen(!fullscreen());
    }
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
        event.key.keysym.scancode == SDL_SCANCODE_F3) {
      frameStats_->setVisible(!frameStats_->visible());
    }
    // The ads are asked to cancel only for a back press. If cancel() returns true the event is
    // used up, so the same press does not also reach the game.
    if (isBack(event) && ads_->cancel()) {
      continue;
    }
    device_->handle(event);
  }
}

bool GameWindow::frame(double seconds) {
  pollEvents();
  if (closed_) {
    return false;
  }
  // Kept for draw(), which gives it to ImGui as the time step.
  lastFrameSeconds_ = seconds;
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // The overlay gets the real time between calls, not `seconds`, so its figures hold for
  // fixed-length frames as well. Zero marks the first frame, which has nothing to be measured
  // against.
  if (lastFrameCounter_ != 0) {
    frameStats_->addFrame(static_cast<double>(now - lastFrameCounter_) /
                          static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  lastFrameCounter_ = now;
  // Input is handed over before the engine steps, so the game reacts to this frame's events in
  // this frame.
  device_->beforeFrame(static_cast<float>(seconds));
  engine_.frame(seconds);
  audio_->update();
  draw();
  return !closed_;
}

void GameWindow::draw() {
  if (width_ <= 0 || height_ <= 0) {
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Brings the picture to the window's current size, which present() relies on when it copies
  // width_ by height_ pixels.
  frame_->ensure(width_, height_);
  scene_->draw(*frame_);

  ImGui_ImplOpenGL3_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
  // DisplaySize is already in pixels, so a further scale would enlarge the UI twice on a
  // high-density display.
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui requires a time step above zero, hence the floor of 0.0001 s.
  io.DeltaTime = static_cast<float>(std::max(lastFrameSeconds_, 1e-4));
  ImGui::NewFrame();
  // Drawn straight into the background list, without any ImGui window. Later calls paint over
  // earlier ones: UI, then ads, then statistics.
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  ui_->draw(list, static_cast<float>(height_), &inputSystem_->pointer(), spriteTextures_.get(),
            &inputSystem_->navigator());
  ads_->draw(list, static_cast<float>(width_), static_cast<float>(height_));
  frameStats_->draw(list);
  ImGui::Render();
  // Draws into whichever framebuffer is bound. That must still be frame_ after the scene's
  // drawing, as the copy in present() covers the whole window.
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  drawn_ = true;
  ++framesDrawn_;
  present();
}

void GameWindow::present() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  // Source and target have the same size, so nearest filtering copies pixel for pixel.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(window_);
}

bool GameWindow::saveScreenshot(const std::filesystem::path& file) {
  // Covers a call before the first frame, such as a run of 0 frames that asks for a screenshot.
  if (!drawn_) {
    draw();
  }
  const int w = frame_->width();
  const int h = frame_->height();
  const auto rowBytes = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(h));
  // Read from frame_ and not from the window, whose back buffer is undefined after a swap.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL gives the bottom row first; PNG wants the top row first.
  std::vector<std::uint8_t> flipped(pixels.size());
  for (int y = 0; y < h; ++y) {
    // Row y comes from row h - 1 - y: with h = 3, rows 0, 1, 2 are taken from 2, 1, 0.
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (h - 1 - y), rowBytes,
                flipped.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y);
  }
  if (!writePng(file, RgbaImage{w, h, flipped})) {
    return false;
  }
  Log::info("screenshot " + file.string() + " (" + std::to_string(w) + "x" + std::to_string(h) +
            ")");
  return true;
}

int GameWindow::run(const RunOptions& options) {
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  std::uint64_t last = SDL_GetPerformanceCounter();
  const std::uint64_t began = last;
  const auto elapsed = [frequency](std::uint64_t from, std::uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(frequency);
  };
  for (std::int64_t ran = 0; !options.frames || ran < *options.frames; ++ran) {
    if (closed_ || engine_.quitRequested()) {
      break;
    }
    const std::uint64_t start = SDL_GetPerformanceCounter();
    // Checked between frames, so the last frame may run past the limit.
    if (options.seconds && elapsed(began, start) >= *options.seconds) {
      break;
    }
    const double measured = elapsed(last, start);
    last = start;
    const bool fixed = options.fixedFrameSeconds > 0;
    // The first measured time is close to zero, so it is raised to 0.0001 s. A fixed length
    // ignores the clock entirely.
    if (!frame(fixed ? options.fixedFrameSeconds : std::max(measured, 1e-4))) {
      break;
    }
    const int target = engine_.clock().targetFrameRate();
    if (!fixed && target > 0) {
      // The deadline counts from the frame's start, so its own work is included: at a target of
      // 60, a frame that took 10 ms waits about 6.7 ms more, and one that took 20 ms does not
      // wait. Fixed-length frames skip this and run as fast as drawing allows.
      waitUntil(start + frequency / static_cast<std::uint64_t>(target));
    }
  }
  // Also reached when the window was closed or the game quit, so the screenshot shows the last
  // picture drawn.
  if (!options.screenshot.empty() && !saveScreenshot(options.screenshot)) {
    return 1;
  }
  return 0;
}

}  // namespace engine::render
