// Mission-sized places. (1) The navigation mesh of a 300 x 300 m terrain with 200 props, built at
// several cell sizes, and the whole load of that scene through the engine with a cold and a warm
// navigation cache. (2) For each mission scene (4 to 8) in the data folder: its load through the
// engine, cold and warm, beside the parse of its JSON text alone. (3) Headless frames in a mission
// with its soldiers engaged: median and worst frame, heap allocations per frame after warm-up.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/collider_nav_geometry.h"
#include "app/game_host.h"
#include "app/host_options.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"
#include "platform/terrain/terrain_grid.h"
#include "support/bench_data.h"
#include "support/bench_tools.h"
#include "support/heap_counter.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::secondsSince;

fs::path shippedData() {
  return fs::path(COMMANDO_SOURCE_DIR) / "data";
}

// ---- The synthetic outpost: terrain, four level yards, 200 props.

engine::terrain::TerrainSettings yardTerrain() {
  engine::terrain::TerrainSettings s;
  s.size = {300, 300};
  s.cellSize = 2;
  s.seed = 9;
  s.amplitude = 5;
  s.noiseScale = 45;
  s.hills = {{{80, 90}, 40, 20}, {{-90, -60}, 30, 14}, {{100, -100}, 25, -6}};
  s.flats = {{{0, 0}, {80, 60}, 0, 0, 0, 12, {}},
             {{-80, 60}, {50, 40}, 0, 20, 2, 10, {}},
             {{70, -40}, {}, 25, 0, 1, 10, {}},
             {{0, -90}, {10, 160}, 0, 75, 0, 6, {}}};
  s.borderWidth = 25;
  s.borderHeight = 14;
  return s;
}

nlohmann::json vec(float x, float y, float z) {
  return nlohmann::json::array({x, y, z});
}

std::string yardScene() {
  const engine::terrain::TerrainSettings s = yardTerrain();
  const engine::terrain::TerrainGrid grid(s);
  nlohmann::json hills = nlohmann::json::array();
  for (const auto& h : s.hills) {
    hills.push_back({{"center", {h.center.x, h.center.y}}, {"radius", h.radius}, {"height", h.height}});
  }
  nlohmann::json flats = nlohmann::json::array();
  for (const auto& f : s.flats) {
    flats.push_back({{"center", {f.center.x, f.center.y}}, {"size", {f.size.x, f.size.y}},
                     {"radius", f.radius}, {"angle", f.angle}, {"height", f.height},
                     {"blend", f.blend}});
  }
  nlohmann::json terrain = {{"type", "Terrain"},     {"size", {s.size.x, s.size.y}},
                            {"cellSize", s.cellSize}, {"seed", s.seed},
                            {"amplitude", s.amplitude}, {"noiseScale", s.noiseScale},
                            {"hills", hills},         {"flats", flats},
                            {"borderWidth", s.borderWidth}, {"borderHeight", s.borderHeight}};
  // Built props in the yards, plants and rocks anywhere, as a mission place has them.
  const char* built[] = {"PropBuilding", "PropBuildingTwoRoom", "PropShed",      "PropTent",
                         "PropWatchtower", "PropTruck",         "PropJeep",      "PropVan",
                         "PropFenceWood", "PropFenceWire",      "PropSandbags",  "PropCrateStack",
                         "PropCrate",     "PropConcreteBarrier", "PropBarrel",   "PropStorageTank"};
  const char* wild[] = {"PropTreeBroadleaf", "PropTreePalm",  "PropTreePine",
                        "PropBush",          "PropRockLarge", "PropRockSmall", "PropCliffBlock"};
  const engine::Vector2 yards[] = {{0, 0}, {-80, 60}, {70, -40}};
  bench::Lcg random(21);
  nlohmann::json props = nlohmann::json::array();
  for (int i = 0; i < 200; ++i) {
    float x = 0;
    float z = 0;
    std::string prefab;
    if (i < 110) {
      const engine::Vector2 yard = yards[i % 3];
      x = yard.x + random.next(-20, 20);
      z = yard.y + random.next(-15, 15);
      prefab = built[i % 16];
    } else {
      x = random.next(-125, 125);
      z = random.next(-125, 125);
      prefab = wild[i % 7];
    }
    const float yaw = static_cast<float>(static_cast<int>(random.next(0, 4)) * 90);
    props.push_back({{"prefab", prefab},
                     {"name", prefab + std::to_string(i)},
                     {"transform", {{"position", vec(x, grid.heightAt(x, z), z)},
                                    {"rotation", vec(0, yaw, 0)}}}});
  }
  const nlohmann::json scene = {
      {"name", "NavYard"},
      {"objects",
       {{{"name", "Ground"}, {"components", {terrain, {{"type", "TerrainCollider"}}}}},
        {{"name", "Props"}, {"children", props}}}}};
  return scene.dump();
}

// A headless game on a data folder of its own, with its cache folder.
class Game {
 public:
  Game() : data_(shippedData()), cache_("cache") {
    yard_ = data_.addScene("NavYard", yardScene());
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    app::HostOptions options;
    options.dataDir = data_.path();
    options.saveDir = save_.path();
    host_ = std::make_unique<app::GameHost>(options);
    engine::Log::setEcho(false);
  }

  app::GameHost& host() { return *host_; }
  int yardIndex() const { return yard_; }
  const fs::path& dataDir() const { return data_.path(); }
  void clearCache() const {
    std::error_code ignored;
    fs::remove_all(cache_.path() / "commando", ignored);
    fs::remove_all(cache_.path() / "navmesh", ignored);
  }

  // Loads the scene (it takes effect in the next frame) and runs that frame; false when the
  // scene did not become the active one.
  bool load(int index) {
    host_->scenes().loadScene(index);
    host_->frame();
    return !host_->scenes().loadPending() && host_->scenes().activeBuildIndex() == index;
  }

 private:
  bench::BenchData data_;
  bench::TempFolder cache_;
  bench::TempFolder save_{"save"};
  std::unique_ptr<app::GameHost> host_;
  int yard_ = -1;
};

// Args: cell size in centimetres, tile size in metres (1000: the whole yard as one tile, built on
// one thread).
void BM_YardNavigationBuild(benchmark::State& state) {
  Game game;
  if (!game.load(game.yardIndex())) {
    state.SkipWithError("the yard did not load");
    return;
  }
  engine::NavGeometry geometry;
  app::collectColliderGeometry(game.host().scenes().activeScene(), geometry);
  engine::NavBuildSettings settings = engine::NavSystem::current()->settings().build;
  settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  settings.tileSize = static_cast<float>(state.range(1));
  engine::NavBuildStats stats;
  for (auto _ : state) {
    std::string error;
    auto mesh = engine::NavMesh::build(geometry, settings, error, &stats);
    if (!mesh) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(mesh.get());
  }
  state.counters["triangles"] = static_cast<double>(geometry.triangleCount());
  state.counters["polygons"] = stats.polygons;
  state.counters["tiles"] = stats.tiles;
}
BENCHMARK(BM_YardNavigationBuild)
    ->ArgNames({"cell_cm", "tile_m"})
    ->Args({25, 1000})
    ->Args({25, 64})
    ->Args({25, 48})
    ->Args({25, 32})
    ->Args({40, 48})
    ->Unit(benchmark::kMillisecond);

// The yard's whole load through the engine: its file read and built, then its navigation mesh
// built (arg 0: an empty cache each time) or read from the cache (arg 1).
void BM_YardLoad(benchmark::State& state) {
  Game game;
  const bool warm = state.range(0) == 1;
  if (!game.load(game.yardIndex())) {
    state.SkipWithError("the yard did not load");
    return;
  }
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      game.clearCache();
      state.ResumeTiming();
    }
    if (!game.load(game.yardIndex())) {
      state.SkipWithError("the yard did not load");
      return;
    }
  }
  const engine::NavMeshOrigin origin = engine::NavSystem::current()->meshOrigin();
  if (origin != (warm ? engine::NavMeshOrigin::Cache : engine::NavMeshOrigin::Built)) {
    state.SkipWithError("the navigation mesh did not come from where it should");
  }
}
BENCHMARK(BM_YardLoad)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
