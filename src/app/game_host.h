#pragma once

#include <functional>
#include <memory>

#include "app/host_options.h"
#include "platform/engine/app_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/input/input_system.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/settings_store.h"
#include "platform/kits/kit_settings.h"
#include "platform/kits/local_kit_services.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics_world.h"

namespace app {

// The running game without a window: folders, app settings, the settings store, the engine with
// its scenes and modules. Making one starts a run (the log starts empty and echoes to standard
// error) and puts scene 0 in place; frames then advance by a fixed 1/60 s, so that a run
// repeats exactly. One exists at a time.
class GameHost {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

  explicit GameHost(const HostOptions& options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  void frame() {
    if (!storeNoticeShown_ && !store_.notSaved().empty()) {
      showStoreNotice();
    }
    if (frameDriver_) {
      frameDriver_(kFrameSeconds);
    } else {
      engine_.frame(kFrameSeconds);
    }
  }
  // Who runs a frame when the host is told to: a window draws as well; empty runs the engine.
  void setFrameDriver(std::function<void(double)> driver) { frameDriver_ = std::move(driver); }
  // The host commits the engine's input each frame until a window takes that over; it takes it
  // back when no window could be opened.
  void handInputToWindow() { input_.reset(); }
  void takeInputBack();

  engine::Engine& engine() { return engine_; }
  engine::SceneManager& scenes() { return engine_.scenes(); }
  engine::JsonSceneSource& sceneSource() { return sceneSource_; }
  engine::SettingsStore& store() { return store_; }
  const engine::Paths& paths() const { return paths_; }
  const engine::AppSettings& settings() const { return settings_; }
  engine::LocalKitServices& services() { return *services_; }

  // The notice shown once per run when the settings store cannot keep changes.
  static constexpr const char* kNotSavedNotice =
      "Your progress cannot be saved on this device: changes last until the game closes";
  static constexpr float kNoticeSeconds = 6.0f;

 private:
  engine::Paths paths_;
  engine::AppSettings settings_;
  engine::KitSettings kitSettings_;
  engine::SettingsStore store_;
  // Before the engine: a scene being read on a worker thread uses the source until the engine
  // is gone.
  engine::JsonSceneSource sceneSource_;
  engine::Engine engine_;
  std::unique_ptr<engine::physics::PhysicsWorld> physics_;
  std::unique_ptr<engine::NavSystem> navigation_;
  std::unique_ptr<engine::LocalKitServices> services_;
  std::unique_ptr<engine::InputSystem> input_;
  std::function<void(double)> frameDriver_;
  bool storeNoticeShown_ = false;

  void showStoreNotice();
};

}  // namespace app
