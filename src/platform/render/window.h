#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"

struct SDL_Window;

namespace engine {
class InputSystem;
class LocalAdService;
}  // namespace engine

namespace engine::render {

class AdOverlay;
class AudioOutput;
class DeviceInput;
class FontSet;
class FrameStatsOverlay;
class RenderTarget;
class SceneRenderer;
class UiRenderer;
class WindowSpriteTextures;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // The swap waits for the display's refresh when it can; either way frames are paced by the
  // engine's target frame rate, sleeping between frames.
  bool vsync = true;
  // The frames-a-second overlay is on from the start (F3 switches it at any time).
  bool showFrameStats = false;
  // A window nobody sees (benchmarks); it draws all the same.
  bool hidden = false;
  // Without a display SDL falls back to drawing offscreen; that counts as no display unless
  // allowed here (benchmarks), or asked for with SDL_VIDEODRIVER=offscreen.
  bool allowOffscreen = false;
  std::string title = "commando";
};

struct RunOptions {
  // Stop after this many frames; empty runs until the window closes or the game quits.
  std::optional<std::int64_t> frames;
  // Stop after this many seconds of wall time; empty for no limit.
  std::optional<double> seconds;
  // Frames of a fixed length (repeatable runs); 0 measures each frame and keeps the engine's
  // target frame rate.
  double fixedFrameSeconds = 0;
  // Written once the run ends; empty for none.
  std::filesystem::path screenshot;
};

// The game in a desktop window: an OpenGL 3.3 view of the engine's scene and UI, the mouse,
// touches, keyboard and game controllers as the engine's input, and its sounds on the audio
// device. Closing the window ends the run; losing focus pauses the application and mutes the
// sound until focus comes back; F11 switches full screen, F3 the frame-rate overlay. One exists at
// a time, with the engine outliving it.
class GameWindow {
 public:
  // Null, with `error` set, when no window can be opened (no display, no OpenGL 3.3): the caller
  // can fall back to running headless.
  static std::unique_ptr<GameWindow> open(Engine& engine, const WindowOptions& options,
                                          std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Runs frames until the window closes, the game asks to quit or the frame count is reached,
  // then writes the screenshot if one was asked for. 0 when the run went through, 1 when the
  // screenshot could not be written.
  int run(const RunOptions& options);
  // One frame of `seconds`: the window's events, the engine's frame, drawing and audio. False
  // once the window has been closed (the engine frame is then not run).
  bool frame(double seconds);
  // Draws the current state of the scene and UI into the frame picture and shows it.
  void draw();
  // The picture last drawn, as a PNG; false with one log line when it cannot be written.
  bool saveScreenshot(const std::filesystem::path& file);

  bool closed() const { return closed_; }
  // Frames drawn since the window opened.
  std::int64_t framesDrawn() const { return framesDrawn_; }
  FrameStatsOverlay& frameStats() { return *frameStats_; }
  // The 3D view's renderer (what it drew in the last frame).
  const SceneRenderer& sceneRenderer() const { return *scene_; }
  bool focused() const { return focused_; }
  bool audioMuted() const;
  // SDL's name for what the window is on ("x11", "wayland", "offscreen", ...).
  static std::string videoDriver();
  bool fullscreen() const;
  void setFullscreen(bool fullscreen);
  // Pixels of the drawing surface.
  int width() const { return width_; }
  int height() const { return height_; }

  // The placeholder ads drawn over the game and tapped through it; null for none. The service
  // must outlive its use here.
  void setAdService(LocalAdService* service);

 private:
  GameWindow(Engine& engine, SDL_Window* window, void* context);
  bool init(const WindowOptions& options, std::string& error);
  void pollEvents();
  void setFocused(bool focused);
  void updateSize();
  void present();

  Engine& engine_;
  SDL_Window* window_;
  void* context_;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<RenderTarget> frame_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<AdOverlay> ads_;
  std::unique_ptr<FrameStatsOverlay> frameStats_;
  std::unique_ptr<WindowSpriteTextures> spriteTextures_;
  std::unique_ptr<DeviceInput> device_;
  std::unique_ptr<InputSystem> inputSystem_;
  std::unique_ptr<AudioOutput> audio_;
  int width_ = 0;
  int height_ = 0;
  bool closed_ = false;
  bool focused_ = true;
  bool drawn_ = false;
  std::int64_t framesDrawn_ = 0;
  // The performance counter at the start of the last frame, for the overlay's frame times.
  std::uint64_t lastFrameCounter_ = 0;
  double lastFrameSeconds_ = 1.0 / 60;
};

}  // namespace engine::render
