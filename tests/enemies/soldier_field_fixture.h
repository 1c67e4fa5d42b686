#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "enemies/ai.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/transform.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"
#include "state/game_variables.h"
#include "support/temp_dir.h"

namespace game {

// A silent clip of `seconds`, for voice lines whose playing the tests follow.
inline std::shared_ptr<const engine::AudioClip> quietClip(std::string name, float seconds) {
  constexpr int kRate = 8000;
  return engine::AudioClip::create(std::move(name), kRate, 1,
                                   std::vector<float>(static_cast<std::size_t>(seconds * kRate)));
}

// The level counters start at zero in every test, as a mission begins.
inline void resetLevelCounters() {
  PlayerStats::EnemeyCount = 0;
  PlayerStats::GunAmmoUsed = 0;
  PlayerStats::headShots = 0;
  PlayerStats::playerIsDead = false;
  PlayerStats::showComplitionDialouge = false;
}

// The game headless on a data folder that holds the shipped prefabs, animators, sounds and
// settings, and the fixture scenes of tests/enemies/fixtures/scenes instead of the shipped ones.
// Scene 0, "Field", is a flat 80 x 80 m ground with the armed player at the origin facing +z, the
// "NPC Manager", a wall 6 m ahead (off until a test switches it on) and two patrol routes.
// Soldiers are made from their prefab by the tests, with their settings made before they wake.
class SoldierFieldFixture : public ::testing::Test {
 protected:
  SoldierFieldFixture() {
    namespace fs = std::filesystem;
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    const fs::path shipped = fs::path(COMMANDO_SOURCE_DIR) / "data";
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "scenes") {
        fs::create_directory_symlink(entry.path(), data_.path() / entry.path().filename());
      }
    }
    fs::create_directory_symlink(fs::path(COMMANDO_SOURCE_DIR) / "tests/enemies/fixtures/scenes",
                                 data_.path() / "scenes");
    app::HostOptions options;
    options.dataDir = data_.path();
    options.saveDir = save_.path();
    host_ = std::make_unique<app::GameHost>(options);
    engine::Log::setEcho(false);
    resetLevelCounters();
    run("load-scene 0\nframes 2\n");
  }
  ~SoldierFieldFixture() override {
    host_.reset();
    resetLevelCounters();
    unsetenv("XDG_CACHE_HOME");
  }

  // Runs a script; a failure fails the test with the runner's message and output.
  void run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    app::ScriptRunner runner(*host_, out, err);
    EXPECT_EQ(runner.run(script), app::ScriptRunner::kPassed) << err.str() << out.str();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      host_->frame();
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * app::GameHost::kFramesPerSecond + 0.5)); }
  float now() const { return engine::Time::time(); }

  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }
  engine::GameObject& player() { return *find("/Player"); }
  engine::shooter::WeaponUnit& gun() {
    return *player().getComponent<engine::shooter::PlayerAvatar>()->weaponRack()->currentWeapon();
  }

  // A soldier from `prefab` at `position`, facing `yaw` degrees (0 is +z), with `setup` applied
  // before it wakes.
  AI& soldier(
      engine::Vector3 position, float yaw, const std::function<void(AI&)>& setup = [](AI&) {},
      const std::string& prefab = "Soldier") {
    engine::GameObject& nursery = host_->scenes().activeScene().createRoot("Nursery");
    nursery.setActive(false);
    engine::GameObject* made =
        engine::PrefabLibrary::current()->instantiate(prefab, &nursery.transform());
    EXPECT_NE(made, nullptr) << prefab;
    made->transform().setPositionAndRotation(position, engine::Quaternion::Euler(0, yaw, 0));
    AI& brain = *made->getComponent<AI>();
    setup(brain);
    made->transform().setParent(nullptr);
    engine::Destroy(nursery);
    return brain;
  }

  // The soldier's poll has run with the player in reach and the grace second is over.
  void settle() { seconds(1.6); }

  support::TempDir data_;
  support::TempDir save_;
  support::TempDir cache_;
  std::unique_ptr<app::GameHost> host_;
};

}  // namespace game
