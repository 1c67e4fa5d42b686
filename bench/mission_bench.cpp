// Mission-sized places. (1) The navigation mesh of a 300 x 300 m terrain with 200 props, built at
// several cell sizes, and the whole load of that scene through the engine with a cold and a warm
// navigation cache. (2) For each mission scene (4 to 8) in the data folder: its load through the
// engine, with a cold and a warm navigation cache, and with nothing, its prefab expansions or its
// whole document kept from the last load, beside the parse of its JSON text alone (its own file,
// and with every prefab file it is made of), the read of its files alone and the build of its
// objects alone. (3) Headless frames in a mission with its soldiers engaged: median and worst
// frame, heap allocations per frame after warm-up.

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
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/soldier_state.h"
#include "platform/terrain/terrain_grid.h"
#include "state/game_variables.h"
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
    hills.push_back(
        {{"center", {h.center.x, h.center.y}}, {"radius", h.radius}, {"height", h.height}});
  }
  nlohmann::json flats = nlohmann::json::array();
  for (const auto& f : s.flats) {
    flats.push_back({{"center", {f.center.x, f.center.y}},
                     {"size", {f.size.x, f.size.y}},
                     {"radius", f.radius},
                     {"angle", f.angle},
                     {"height", f.height},
                     {"blend", f.blend}});
  }
  nlohmann::json terrain = {{"type", "Terrain"},
                            {"size", {s.size.x, s.size.y}},
                            {"cellSize", s.cellSize},
                            {"seed", s.seed},
                            {"amplitude", s.amplitude},
                            {"noiseScale", s.noiseScale},
                            {"hills", hills},
                            {"flats", flats},
                            {"borderWidth", s.borderWidth},
                            {"borderHeight", s.borderHeight}};
  // Built props in the yards, plants and rocks anywhere, as a mission place has them.
  const char* built[] = {
      "PropBuilding",   "PropBuildingTwoRoom", "PropShed",     "PropTent",
      "PropWatchtower", "PropTruck",           "PropJeep",     "PropVan",
      "PropFenceWood",  "PropFenceWire",       "PropSandbags", "PropCrateStack",
      "PropCrate",      "PropConcreteBarrier", "PropBarrel",   "PropStorageTank"};
  const char* wild[] = {"PropTreeBroadleaf", "PropTreePalm",  "PropTreePine",  "PropBush",
                        "PropRockLarge",     "PropRockSmall", "PropCliffBlock"};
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
    props.push_back(
        {{"prefab", prefab},
         {"name", prefab + std::to_string(i)},
         {"transform",
          {{"position", vec(x, grid.heightAt(x, z), z)}, {"rotation", vec(0, yaw, 0)}}}});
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
    forgetNavMesh();
  }
  // The next load reads the navigation mesh from the cache (or builds it), as when the place is
  // entered from another, instead of keeping the one of the last load.
  static void forgetNavMesh() {
    if (engine::NavSystem* nav = engine::NavSystem::current()) {
      nav->forgetKeptMesh();
    }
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
// built (arg 0: an empty cache each time) or read from the cache (arg 1), never kept.
void BM_YardLoad(benchmark::State& state) {
  Game game;
  const bool warm = state.range(0) == 1;
  if (!game.load(game.yardIndex())) {
    state.SkipWithError("the yard did not load");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!warm) {
      game.clearCache();
    }
    Game::forgetNavMesh();
    state.ResumeTiming();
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

// ---- The mission scenes as they stand in the data folder.

constexpr int kFirstMission = 4;
constexpr int kLastMission = 8;

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string sceneText(int index) {
  for (const fs::directory_entry& entry : fs::directory_iterator(shippedData() / "scenes")) {
    if (entry.path().filename().string().starts_with(std::to_string(index) + "_")) {
      return fileText(entry.path());
    }
  }
  return {};
}

// Arg: the scene's build index. The file's text is read first; only the parse is timed.
void BM_MissionParse(benchmark::State& state) {
  const std::string text = sceneText(static_cast<int>(state.range(0)));
  if (text.empty()) {
    state.SkipWithError("no such scene");
    return;
  }
  for (auto _ : state) {
    nlohmann::json parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["kB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_MissionParse)->DenseRange(kFirstMission, kLastMission)->Unit(benchmark::kMillisecond);

// Adds the name of every prefab the value instances, at any depth, to names (each once).
void collectPrefabNames(const nlohmann::json& value, std::vector<std::string>& names) {
  if (value.is_object()) {
    const auto prefab = value.find("prefab");
    if (prefab != value.end() && prefab->is_string() &&
        std::find(names.begin(), names.end(), prefab->get<std::string>()) == names.end()) {
      names.push_back(prefab->get<std::string>());
    }
  }
  if (value.is_structured()) {
    for (const nlohmann::json& element : value) {
      collectPrefabNames(element, names);
    }
  }
}

// The text of the scene's file and of every prefab file it is made of, nested ones included.
std::vector<std::string> sceneTexts(int index) {
  std::vector<std::string> texts{sceneText(index)};
  if (texts.front().empty()) {
    return {};
  }
  std::vector<std::string> names;
  collectPrefabNames(nlohmann::json::parse(texts.front()), names);
  for (std::size_t read = 0; read < names.size(); ++read) {
    texts.push_back(fileText(shippedData() / "prefabs" / (names[read] + ".json")));
    collectPrefabNames(nlohmann::json::parse(texts.back()), names);
  }
  return texts;
}

// Arg: the scene's build index. The parse of all the JSON text the scene is made of: its own file
// and each prefab file it instances (once each, as a load after a launch reads them).
void BM_MissionParseWhole(benchmark::State& state) {
  const std::vector<std::string> texts = sceneTexts(static_cast<int>(state.range(0)));
  if (texts.empty()) {
    state.SkipWithError("no such scene");
    return;
  }
  std::size_t bytes = 0;
  for (const std::string& text : texts) {
    bytes += text.size();
  }
  for (auto _ : state) {
    for (const std::string& text : texts) {
      nlohmann::json parsed = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(parsed);
    }
  }
  state.counters["files"] = static_cast<double>(texts.size());
  state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_MissionParseWhole)
    ->DenseRange(kFirstMission, kLastMission)
    ->Unit(benchmark::kMillisecond);

std::size_t objectCount(const engine::GameObject& object) {
  std::size_t count = 1;
  for (const auto& child : object.children()) {
    count += objectCount(*child);
  }
  return count;
}

// What a load finds kept from the last one (the "kept" arg). Short of the whole scene the
// navigation mesh is read from the cache, as when the place is entered from another.
enum Kept {
  // Nothing: every file is read and parsed, as at the first load after a launch.
  kNothing = 0,
  // The prefab expansions: the scene's own file is read and its prefab instances copied, as at
  // the first load of a scene whose prefabs another scene has used.
  kPrefabs = 1,
  // The scene's document and its navigation mesh too: its files are only compared, as at a
  // restart or the next level in the same place.
  kScene = 2,
};

// Args: the scene's build index; 0 for an empty navigation cache each time, 1 for a warm one;
// what is kept from the last load (Kept). The load through the engine: the scene's file read and
// parsed (or its kept document taken), prefabs expanded, objects built and woken, the navigation
// mesh built or read; the first frame of the scene is in it.
void BM_MissionLoad(benchmark::State& state) {
  Game game;
  const int index = static_cast<int>(state.range(0));
  const bool warm = state.range(1) == 1;
  const auto kept = static_cast<Kept>(state.range(2));
  if (!game.load(index)) {
    state.SkipWithError("the scene did not load");
    return;
  }
  engine::JsonSceneSource& source = game.host().sceneSource();
  for (auto _ : state) {
    if (!warm || kept != kScene) {
      state.PauseTiming();
      if (!warm) {
        game.clearCache();
      }
      if (kept != kScene) {
        source.forgetScenes();
        Game::forgetNavMesh();
      }
      if (kept == kNothing) {
        source.forgetPrefabExpansions();
      }
      state.ResumeTiming();
    }
    if (!game.load(index)) {
      state.SkipWithError("the scene did not load");
      return;
    }
  }
  const engine::NavMesh* mesh = engine::NavSystem::current()->mesh();
  state.counters["polygons"] = mesh != nullptr ? mesh->polygonCount() : 0;
  std::size_t objects = 0;
  for (const auto& root : game.host().scenes().activeScene().roots()) {
    objects += objectCount(*root);
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_MissionLoad)
    ->ArgNames({"scene", "warm", "kept"})
    ->ArgsProduct({benchmark::CreateDenseRange(kFirstMission, kLastMission, 1),
                   {0, 1},
                   {kNothing, kPrefabs, kScene}})
    ->Unit(benchmark::kMillisecond);

// Args: the scene's build index; what is kept from the last read (Kept). The read alone, as the
// worker thread of an asynchronous load does it: the scene's files read and parsed, or compared
// with those of its kept document.
void BM_MissionPrepare(benchmark::State& state) {
  Game game;
  const int index = static_cast<int>(state.range(0));
  const auto kept = static_cast<Kept>(state.range(1));
  engine::JsonSceneSource& source = game.host().sceneSource();
  std::string error;
  if (!source.prepare(index, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    if (kept != kScene) {
      state.PauseTiming();
      source.forgetScenes();
      if (kept == kNothing) {
        source.forgetPrefabExpansions();
      }
      state.ResumeTiming();
    }
    std::unique_ptr<engine::PreparedScene> prepared = source.prepare(index, error);
    benchmark::DoNotOptimize(prepared.get());
  }
}
BENCHMARK(BM_MissionPrepare)
    ->ArgNames({"scene", "kept"})
    ->ArgsProduct({benchmark::CreateDenseRange(kFirstMission, kLastMission, 1),
                   {kNothing, kPrefabs, kScene}})
    ->Unit(benchmark::kMillisecond);

// Arg: the scene's build index. Building the objects of the scene's kept document into a scene
// that is not live, alone: no wake, no navigation, no frame. The scene is destroyed untimed.
void BM_MissionBuild(benchmark::State& state) {
  Game game;
  const int index = static_cast<int>(state.range(0));
  engine::JsonSceneSource& source = game.host().sceneSource();
  std::string error;
  const std::unique_ptr<engine::PreparedScene> prepared = source.prepare(index, error);
  if (!prepared) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    auto scene = std::make_unique<engine::Scene>("Build", index);
    if (!source.build(*prepared, *scene, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MissionBuild)->DenseRange(kFirstMission, kLastMission)->Unit(benchmark::kMillisecond);

// The levels each mission scene serves (chapter, level), as the level screen starts them.
struct Level {
  int scene;
  int chapter;
  int level;
};
constexpr Level kLevels[] = {{4, 1, 0}, {4, 1, 1}, {4, 1, 2}, {4, 1, 3}, {4, 1, 4}, {5, 1, 5},
                             {5, 1, 6}, {6, 2, 0}, {6, 2, 7}, {6, 2, 8}, {7, 2, 1}, {8, 2, 2},
                             {8, 2, 3}, {8, 2, 4}, {8, 2, 5}, {8, 2, 6}};

void chooseLevel(const Level& level) {
  game::GameVariables::Chapter1LevelNo = level.chapter == 1 ? level.level : 0;
  game::GameVariables::Chapter2LevelNo = level.chapter == 2 ? level.level : 0;
}

std::vector<engine::shooter::SoldierState*> activeSoldiers(engine::Scene& scene) {
  std::vector<engine::shooter::SoldierState*> soldiers;
  std::vector<engine::shooter::SoldierState*> found;
  for (const auto& root : scene.roots()) {
    found.clear();
    root->getComponentsInChildren(found);
    for (engine::shooter::SoldierState* soldier : found) {
      if (soldier->isActiveAndEnabled() && soldier->factionNum != 1) {
        soldiers.push_back(soldier);
      }
    }
  }
  return soldiers;
}

// Runs frames until the level's soldiers are out (its opening cutscene over), at most a minute.
std::vector<engine::shooter::SoldierState*> waitForSoldiers(Game& game) {
  for (int i = 0; i < 60 * app::GameHost::kFramesPerSecond; ++i) {
    const auto soldiers = activeSoldiers(game.host().scenes().activeScene());
    if (!soldiers.empty()) {
      return soldiers;
    }
    game.host().frame();
  }
  return {};
}

// Headless frames in the level with the most enemies out, every one of them set on the player
// (who does not die): after 5 s of warm-up, 10 s of frames, each timed alone.
void BM_MissionFrames(benchmark::State& state) {
  Game game;
  const Level* busiest = nullptr;
  std::size_t most = 0;
  for (const Level& level : kLevels) {
    chooseLevel(level);
    if (!game.load(level.scene)) {
      continue;
    }
    const std::size_t count = waitForSoldiers(game).size();
    if (count > most) {
      most = count;
      busiest = &level;
    }
  }
  if (busiest == nullptr) {
    state.SkipWithError("no mission level puts out enemies yet");
    return;
  }
  chooseLevel(*busiest);
  game.load(busiest->scene);
  const auto soldiers = waitForSoldiers(game);
  for (engine::shooter::SoldierState* soldier : soldiers) {
    soldier->huntPlayer = true;
  }
  if (engine::shooter::PlayerAvatar* player = engine::shooter::PlayerAvatar::active()) {
    player->maximumHitPoints = 1e9f;
    player->hitPoints = 1e9f;
  }
  constexpr int kWarmUp = 5 * app::GameHost::kFramesPerSecond;
  constexpr int kMeasured = 10 * app::GameHost::kFramesPerSecond;
  std::vector<double> times;
  times.reserve(kMeasured);
  std::uint64_t allocations = 0;
  int allocatingFrames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWarmUp; ++i) {
      game.host().frame();
    }
    times.clear();
    const std::uint64_t before = bench::heapAllocations();
    allocatingFrames = 0;
    for (int i = 0; i < kMeasured; ++i) {
      const std::uint64_t frameBefore = bench::heapAllocations();
      const auto start = Clock::now();
      game.host().frame();
      times.push_back(secondsSince(start));
      allocatingFrames += bench::heapAllocations() != frameBefore ? 1 : 0;
    }
    allocations = bench::heapAllocations() - before;
  }
  std::sort(times.begin(), times.end());
  int engaged = 0;
  for (const engine::shooter::SoldierState* soldier :
       activeSoldiers(game.host().scenes().activeScene())) {
    engaged += soldier->target ? 1 : 0;
  }
  state.counters["scene"] = busiest->scene;
  state.counters["chapter"] = busiest->chapter;
  state.counters["level"] = busiest->level;
  state.counters["enemies"] = static_cast<double>(soldiers.size());
  // Of them, those with a target at the end of the run.
  state.counters["engaged"] = engaged;
  state.counters["median_ms"] = times[times.size() / 2] * 1e3;
  state.counters["worst_ms"] = times.back() * 1e3;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kMeasured;
  // Frames that allocated at all: a soldier spawned in the middle of the fight makes its objects.
  state.counters["allocating_frames"] = allocatingFrames;
}
BENCHMARK(BM_MissionFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
