#include "app/game_host.h"

#include "app/collider_nav_geometry.h"
#include "app/engine_modules.h"
#include "app/game_modules.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/kits/toast_overlay.h"

namespace app {
namespace {

// Runs before any member is made, so that every line of the run is in the log.
engine::PathOptions beginRun(const HostOptions& options) {
  engine::Log::clear();
  engine::Log::setEcho(true);
  engine::PathOptions paths;
  paths.dataDir = options.dataDir;
  paths.userDataDir = options.saveDir;
  return paths;
}

}  // namespace

GameHost::GameHost(const HostOptions& options)
    : paths_(beginRun(options)),
      settings_(engine::AppSettings::load(paths_.dataFile(engine::AppSettings::kFile))),
      kitSettings_(engine::KitSettings::load(paths_.dataFile(engine::KitSettings::kFile))),
      store_(paths_.userDataDir() / "prefs.db"),
      sceneSource_(paths_.dataDir()),
      engine_(options.seed) {
  // Lent to the engine for the run; they outlive it.
  engine::Services& services = engine_.services();
  services.provide(&paths_);
  services.provide<const engine::AppSettings>(&settings_);
  // Through setCurrent, so values read from an earlier run's store are read again.
  engine::SettingsStore::setCurrent(&store_);
  services.provide<const engine::KitSettings>(&kitSettings_);
  services.provide(&sceneSource_.prefabs());
  // Each system takes its place in its frame stage from its SystemOrder key, so the order they
  // are made in here does not matter.
  input_ = std::make_unique<engine::InputSystem>(engine_);
  physics_ = engine::physics::installPhysics(engine_);
  navigation_ = engine::installNavigation(engine_);
  navigation_->addGeometryProvider(ColliderNavGeometry{});
  services_ = std::make_unique<engine::LocalKitServices>(engine_, kitSettings_, paths_);
  engine_.clock().setTargetFrameRate(settings_.targetFrameRate());

  registerEngineModules(engine_);
  registerGameModules(engine_);
  engine_.scenes().setSource(&sceneSource_);
  engine_.scenes().setBlockingAsyncLoads(true);

  // Scene 0 is in place before anything drives the game.
  engine_.scenes().loadScene(0);
  frame();
}

void GameHost::takeInputBack() {
  if (!input_) {
    input_ = std::make_unique<engine::InputSystem>(engine_);
  }
}

void GameHost::showStoreNotice() {
  storeNoticeShown_ = true;
  // A second copy of the game is stopped by the application before it shows anything.
  if (!store_.heldElsewhere()) {
    engine::ToastOverlay::instance().show(kNotSavedNotice, kNoticeSeconds);
  }
}

GameHost::~GameHost() {
  // Objects go while the services they may use on the way out are still installed.
  engine_.scenes().unloadAll();
  engine_.lifecycle().flushDestroyed();
  services_.reset();
  navigation_.reset();
  physics_.reset();
  input_.reset();
}

}  // namespace app
