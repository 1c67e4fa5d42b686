// The main camera's per-frame step in the arena, beside the plain transform update a fixed
// follow camera would make in the same frame, with the player (a) walking, (b) aiming and (c)
// backed against a wall, so that the sphere cast pulls the camera in. Reported: the time of one
// step, its ratio to the plain update, and heap allocations per step (goal: none).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "app/game_host.h"
#include "app/host_options.h"
#include "camera/camera_control.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/input.h"
#include "platform/engine/log.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/transform.h"
#include "platform/shooter/player_placement.h"
#include "support/bench_tools.h"
#include "support/heap_counter.h"

namespace {

enum class Scene : int { Walking, Aiming, AgainstAWall };

// The arena from the shipped data with the player doing what the scene asks, a second in.
class Arena {
 public:
  explicit Arena(Scene scene) {
    setenv("XDG_CACHE_HOME", folder_.path().c_str(), 1);
    app::HostOptions options;
    options.dataDir = std::filesystem::path(COMMANDO_SOURCE_DIR) / "data";
    options.saveDir = folder_.path();
    host_ = std::make_unique<app::GameHost>(options);
    engine::Log::setEcho(false);
    host_->scenes().loadScene(9);
    frames(2);
    engine::GameObject* rig = host_->scenes().findByPath("/PlayerRig");
    engine::GameObject* camera = host_->scenes().findByPath("/PlayerRig/CameraPivot/Main Camera");
    player_ = host_->scenes().findByPath("/PlayerRig/Player");
    control_ = camera != nullptr ? camera->getComponent<game::CameraControl>() : nullptr;
    if (rig == nullptr || control_ == nullptr || player_ == nullptr) {
      for (const engine::LogLine& line : engine::Log::lines()) {
        std::fprintf(stderr, "%s\n", line.text.c_str());
      }
      control_ = nullptr;
      return;
    }
    engine::InputFeed& feed = engine::Input::feed();
    if (scene == Scene::AgainstAWall) {
      // The south wall's face is 2 m behind the player.
      engine::shooter::placePlayer(*rig, {0, 0, -10}, engine::Quaternion::identity());
    } else {
      engine::shooter::placePlayer(*rig, {-6, 0, -6}, engine::Quaternion::Euler(0, 45, 0));
    }
    if (scene == Scene::Walking) {
      feed.setAxis(engine::Input::axis(engine::InputNames::kVertical),
                   engine::InputSource::Controller, 0.3f);
    }
    if (scene == Scene::Aiming) {
      feed.setButton(engine::Input::button(engine::InputNames::kFire2),
                     engine::InputSource::Controller, true);
    }
    frames(60);
  }
  ~Arena() {
    // Each engine holds its own input: nothing is left held once the host is gone.
    host_.reset();
    unsetenv("XDG_CACHE_HOME");
  }

  bool ready() const { return control_ != nullptr; }
  game::CameraControl& control() { return *control_; }
  engine::GameObject& player() { return *player_; }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      host_->frame();
    }
  }

 private:
  bench::TempFolder folder_{"camerabench"};
  std::unique_ptr<app::GameHost> host_;
  game::CameraControl* control_ = nullptr;
  engine::GameObject* player_ = nullptr;
};

// One camera step per iteration, in the frame the arena stands in.
void BM_CameraStep(benchmark::State& state) {
  Arena arena(static_cast<Scene>(state.range(0)));
  if (!arena.ready()) {
    state.SkipWithError("the arena has no camera rig");
    return;
  }
  game::CameraControl& camera = arena.control();
  for (int i = 0; i < 100; ++i) {
    camera.LateUpdate();
  }
  const std::uint64_t before = bench::heapAllocations();
  for (auto _ : state) {
    camera.LateUpdate();
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(bench::heapAllocations() - before) /
                         static_cast<double>(state.iterations()));
  state.counters["pulled_in"] = camera.currentDistance < -0.5f ? 1 : 0;
  state.counters["zoomed"] = camera.zoomState ? 1 : 0;
}
BENCHMARK(BM_CameraStep)->Arg(0)->Arg(1)->Arg(2)->ArgName("scene");

// The plain update of the same frame: put the camera behind the player and turn it, no more.
void BM_PlainTransformUpdate(benchmark::State& state) {
  Arena arena(Scene::Walking);
  if (!arena.ready()) {
    state.SkipWithError("the arena has no camera rig");
    return;
  }
  engine::Transform& camera = arena.control().transform();
  const engine::Transform& player = arena.player().transform();
  for (auto _ : state) {
    camera.setPositionAndRotation(
        player.position() + player.rotation() * engine::Vector3{0.8f, 0.5f, -6.5f},
        player.rotation());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainTransformUpdate);

}  // namespace
