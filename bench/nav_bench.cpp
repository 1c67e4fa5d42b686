// Navigation on a 200 x 200 m mission-sized yard with box obstacles: the cost our agent layer adds
// to DetourCrowd, frame times when a whole crowd is given new destinations, and the mesh build.
// Then the navigation part of loading each shipped mission scene: its geometry gathered, hashed
// and its mesh read from a warm cache.

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/host_options.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_system.h"
#include "support/bench_data.h"
#include "support/bench_tools.h"

namespace engine {
namespace {

using bench::Lcg;

using bench::Clock;
constexpr float kDelta = 1.0f / 60.0f;
constexpr int kObstacles = 240;

struct Obstacle {
  Vector3 position;
  float yaw;
  Vector3 size;
};

std::vector<Obstacle> obstacles() {
  Lcg random(7);
  std::vector<Obstacle> result;
  for (int i = 0; i < kObstacles; ++i) {
    result.push_back({{random.next(-95, 95), 1.0f, random.next(-95, 95)},
                      random.next(0, 90),
                      {random.next(1, 7), 2.0f, random.next(1, 7)}});
  }
  return result;
}

NavGeometry yardGeometry() {
  NavGeometry geometry;
  geometry.addPlane(Matrix4x4::identity(), {}, {200, 200}, 0);
  for (const Obstacle& o : obstacles()) {
    geometry.addBox(Matrix4x4::TRS(o.position, Quaternion::Euler(0, o.yaw, 0), Vector3::one()), {},
                    o.size, 0);
  }
  return geometry;
}

// An engine whose active scene is the yard, with `count` agents walking to far destinations.
class Yard {
 public:
  explicit Yard(int count) : random_(11) {
    Log::setEcho(false);
    char pattern[] = "/tmp/commando-navbench-XXXXXX";
    folder_ = mkdtemp(pattern);
    NavSettings settings;
    settings.cacheDir = folder_;
    settings.crowd.maxAgents = 1024;
    engine_ = std::make_unique<Engine>();
    nav_ = installNavigation(*engine_, settings);
    Scene& scene = engine_->scenes().replaceWithEmpty("Yard");
    GameObject& ground = scene.createRoot("Ground");
    auto& plane = ground.addComponent<NavMeshSource>();
    plane.shape = NavMeshSource::Shape::Plane;
    plane.size = {200, 0, 200};
    for (const Obstacle& o : obstacles()) {
      GameObject& box = scene.createRoot("Box");
      box.transform().setPositionAndRotation(o.position, Quaternion::Euler(0, o.yaw, 0));
      box.addComponent<NavMeshSource>().size = o.size;
    }
    nav_->rebuild();
    for (int i = 0; i < count; ++i) {
      GameObject& object = scene.createRoot("Agent");
      object.transform().setPosition(randomPoint());
      agents_.push_back(&object.addComponent<NavMeshAgent>());
      agents_.back()->setStoppingDistance(0.5f);
    }
    for (NavMeshAgent* agent : agents_) {
      agent->setDestination(randomPoint());
    }
    for (int frame = 0; frame < 2000 && pending() > 0; ++frame) {
      nav_->step(kDelta);
    }
  }
  ~Yard() {
    nav_.reset();
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }

  Vector3 randomPoint() {
    for (;;) {
      const Vector3 p{random_.next(-98, 98), 0, random_.next(-98, 98)};
      if (const auto found = nav_->mesh()->samplePosition(p, 1.0f)) {
        return *found;
      }
    }
  }
  int pending() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(),
                                          [](const NavMeshAgent* a) { return a->pathPending(); }));
  }
  // What a game does each frame: new destinations for the agents that arrived.
  void retargetArrived() {
    for (NavMeshAgent* agent : agents_) {
      if (!agent->hasPath() && !agent->pathPending()) {
        agent->setDestination(randomPoint());
      }
    }
  }

  NavSystem& nav() { return *nav_; }
  std::vector<NavMeshAgent*>& agents() { return agents_; }

 private:
  Lcg random_;
  std::filesystem::path folder_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<NavSystem> nav_;
  std::vector<NavMeshAgent*> agents_;
};

// Alternates runs of bare dtCrowd::update with runs of the full frame step on the same crowd, so
// that both see the same agents in the same places.
void BM_CrowdUpdatePerAgent(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Yard yard(count);
  dtCrowd& crowd = *yard.nav().crowd();
  constexpr int kRounds = 12;
  constexpr int kFrames = 20;
  double bare = 0;
  double ours = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (int f = 0; f < kFrames; ++f) {
        const auto start = Clock::now();
        crowd.update(kDelta, nullptr);
        bare += bench::secondsSince(start);
      }
      for (int f = 0; f < kFrames; ++f) {
        const auto start = Clock::now();
        yard.retargetArrived();
        yard.nav().step(kDelta);
        ours += bench::secondsSince(start);
      }
    }
  }
  const double frames = kRounds * kFrames;
  const double barePerAgent = bare / frames / count * 1e9;
  const double oursPerAgent = ours / frames / count * 1e9;
  const double added = (ours / bare - 1) * 100;
  state.counters["bare_ns_per_agent"] = barePerAgent;
  state.counters["ours_ns_per_agent"] = oursPerAgent;
  state.counters["added_percent"] = added;
  std::printf(
      "crowd update, %4d agents: bare dtCrowd %7.0f ns/agent, with agent layer %7.0f ns/agent, "
      "added %+.1f%% (goal at most 10%%)\n",
      count, barePerAgent, oursPerAgent, added);
}
BENCHMARK(BM_CrowdUpdatePerAgent)
    ->Arg(16)
    ->Arg(128)
    ->Arg(1024)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// 1,024 agents get new destinations spread over 0.3 s (18 frames); the frames of that second are
// timed, destination requests included (the points themselves are drawn beforehand).
void BM_DestinationBurst(benchmark::State& state) {
  constexpr int kCount = 1024;
  constexpr int kSpread = 18;
  constexpr int kWindow = 60;
  Yard yard(kCount);
  std::vector<double> ratios;
  for (auto _ : state) {
    for (int trial = 0; trial < 3; ++trial) {
      std::vector<Vector3> targets;
      for (int i = 0; i < kCount; ++i) {
        targets.push_back(yard.randomPoint());
      }
      for (int f = 0; f < 30; ++f) {
        yard.nav().step(kDelta);
      }
      std::vector<double> frames;
      for (int f = 0; f < kWindow; ++f) {
        const auto start = Clock::now();
        if (f < kSpread) {
          for (int i = f * kCount / kSpread; i < (f + 1) * kCount / kSpread; ++i) {
            yard.agents()[static_cast<std::size_t>(i)]->setDestination(
                targets[static_cast<std::size_t>(i)]);
          }
        }
        yard.nav().step(kDelta);
        frames.push_back(bench::secondsSince(start));
      }
      std::vector<double> sorted = frames;
      std::sort(sorted.begin(), sorted.end());
      const double median = sorted[sorted.size() / 2];
      const double worst = sorted.back();
      ratios.push_back(worst / median);
      int backlog = static_cast<int>(frames.size());
      for (; backlog < 4000 && yard.pending() > 0; ++backlog) {
        yard.nav().step(kDelta);
      }
      std::printf(
          "destination burst, trial %d: median frame %.2f ms, worst frame %.2f ms, worst/median "
          "%.2fx (goal at most 1.5x); every path planned after %d frames\n",
          trial + 1, median * 1e3, worst * 1e3, worst / median, backlog);
    }
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["worst_over_median"] = ratios[ratios.size() / 2];
  std::printf("destination burst: worst/median %.2fx (median of 3 trials)\n",
              ratios[ratios.size() / 2]);
}
BENCHMARK(BM_DestinationBurst)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MeshBuild(benchmark::State& state) {
  const NavGeometry geometry = yardGeometry();
  const NavBuildSettings settings;
  std::vector<int> polygons;
  NavBuildStats best;
  best.totalSeconds = 1e9;
  for (auto _ : state) {
    std::string error;
    NavBuildStats stats;
    auto mesh = NavMesh::build(geometry, settings, error, &stats);
    if (!mesh) {
      state.SkipWithError(error.c_str());
      return;
    }
    polygons.push_back(mesh->polygonCount());
    if (stats.totalSeconds < best.totalSeconds) {
      best = stats;
    }
  }
  const bool same =
      std::all_of(polygons.begin(), polygons.end(), [&](int p) { return p == polygons.front(); });
  state.counters["total_ms"] = best.totalSeconds * 1e3;
  state.counters["rasterize_ms"] = best.rasterizeSeconds * 1e3;
  state.counters["total_over_rasterize"] = best.totalSeconds / best.rasterizeSeconds;
  state.counters["polygons"] = polygons.front();
  std::printf(
      "mesh build, %zu triangles: total %.1f ms, rasterisation %.1f ms, total/rasterisation "
      "%.2fx (goal at most 3x); %d polygons, %zu builds %s\n",
      geometry.triangleCount(), best.totalSeconds * 1e3, best.rasterizeSeconds * 1e3,
      best.totalSeconds / best.rasterizeSeconds, polygons.front(), polygons.size(),
      same ? "all the same" : "DIFFER");
}
BENCHMARK(BM_MeshBuild)->Iterations(5)->Unit(benchmark::kMillisecond);

// Args: a mission scene's build index; 0 when the mesh is read from the cache each time (the place
// entered from another), 1 when the mesh of the last load is kept (a restart). The scene is loaded
// once through the headless game (its mesh built and cached); then what each later load of it does
// for navigation is timed alone: NavSystem::rebuild, which gathers the scene's geometry, works out
// its cache key, reads the cached mesh or keeps its own, and places the agents.
void BM_MissionNavigationOnLoad(benchmark::State& state) {
  const bench::TempFolder cache("nav-cache");
  const bench::TempFolder save("nav-save");
  const bench::BenchData data(std::filesystem::path(COMMANDO_SOURCE_DIR) / "data");
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  app::HostOptions options;
  options.dataDir = data.path();
  options.saveDir = save.path();
  app::GameHost host(options);
  Log::setEcho(false);
  const auto index = static_cast<int>(state.range(0));
  const bool keep = state.range(1) == 1;
  host.scenes().loadScene(index);
  host.frame();
  NavSystem* nav = NavSystem::current();
  if (host.scenes().activeBuildIndex() != index || nav == nullptr || nav->mesh() == nullptr) {
    state.SkipWithError("the mission did not load with a navigation mesh");
    return;
  }
  for (auto _ : state) {
    if (!keep) {
      nav->forgetKeptMesh();
    }
    nav->rebuild();
  }
  if (nav->meshOrigin() != (keep ? NavMeshOrigin::Kept : NavMeshOrigin::Cache)) {
    state.SkipWithError("the navigation mesh did not come from where it should");
  }
  state.counters["polygons"] = nav->mesh()->polygonCount();
}
BENCHMARK(BM_MissionNavigationOnLoad)
    ->ArgNames({"scene", "kept"})
    ->ArgsProduct({benchmark::CreateDenseRange(4, 8, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
