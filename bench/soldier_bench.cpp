// The soldiers' thinking, on a 200 x 200 m yard with 2,000 static 1 x 2 x 1 m boxes:
// - the think loop on engine objects (the roster's search, one sight ray and one path per soldier
//   every 0.3 s, staggered; turning and walking every frame) beside the same loop over flat
//   arrays with the same queries, N = 100 and 1,000 (goals: 29 us and 1.1 ms per frame);
// - the real brain, N = 16, 128 and 1,024 AI soldiers of two factions fighting, with crowd
//   agents, gunners and vitals: per frame the time in the brain's routines, the crowd and physics,
//   and heap allocations per frame after warm-up (goals: 1 ms for 128, 8 ms for 1,024, no
//   allocation in the brain).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_modules.h"
#include "enemies/ai.h"
#include "enemies/register_enemies.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/soldier_state.h"
#include "state/game_variables.h"
#include "support/bench_tools.h"
#include "support/heap_counter.h"

namespace {

using bench::Lcg;

using bench::Clock;
using engine::Engine;
using engine::FrameStage;
using engine::FrameSystem;
using engine::GameObject;
using engine::Scene;
using engine::Vector3;

// Times the soldiers' work on one seeded yard of boxes. The first two benchmarks run the same kind
// of thinking, once as engine components driven by frames and once as a plain loop over arrays;
// they share the seed, the starting points, the stagger and the queries, so that their times can
// be set side by side. The third runs the game's own AI and splits each frame by markers placed in
// the engine's stages. Navigation and physics are installed before the yard is built, and every
// benchmark runs untimed frames before it starts to count.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBoxes = 2000;
constexpr int kFrames = 600;
constexpr float kThinkInterval = 0.3f;
constexpr float kSightRange = 30;
constexpr float kEyeHeight = 1.6f;
constexpr float kWalkSpeed = 6;
// Not degrees per second: multiplied by the frame time it is the share of the remaining angle
// closed in a frame, 20 / 60 = 1/3. A soldier 90 degrees off is 60 off after one frame and 40
// after two.
constexpr float kTurnRate = 20;

// Ground and boxes, for navigation and for sight.
void buildYard(Scene& scene) {
  // Needs the navigation system to be current already. The ground is a source for navigation only
  // and has no collider, so sight rays can meet boxes but not the floor.
  GameObject& ground = scene.createRoot("Ground");
  auto& plane = ground.addComponent<engine::NavMeshSource>();
  plane.shape = engine::NavMeshSource::Shape::Plane;
  plane.size = {200, 0, 200};
  Lcg random(7);
  for (int i = 0; i < kBoxes; ++i) {
    GameObject& box = scene.createRoot("Box");
    // A centre at y = 1 stands the 2 m box on the ground, so it reaches above the eye height of
    // 1.6 m and can cross a line of sight. The limit of 98 keeps whole boxes inside the 200 m
    // square.
    box.transform().setPosition({random.next(-98, 98), 1, random.next(-98, 98)});
    box.addComponent<engine::NavMeshSource>().size = {1, 2, 1};
    box.addComponent<engine::physics::BoxCollider>().setSize({1, 2, 1});
  }
  engine::NavSystem::current()->rebuild();
}

// Draws points until one lies within 0.5 m of the mesh and returns the point found on the mesh. A
// rectangle without any mesh would loop for ever. Rejected draws use up random numbers, so equal
// seeds give equal points only on equal yards.
Vector3 openPoint(Lcg& random, float low, float high, float zLow, float zHigh) {
  const engine::NavMesh& mesh = *engine::NavSystem::current()->mesh();
  for (;;) {
    const Vector3 p{random.next(low, high), 0, random.next(zLow, zHigh)};
    if (const auto found = mesh.samplePosition(p, 0.5f)) {
      return *found;
    }
  }
}

// Walks a path's corners at kWalkSpeed; returns the new position.
Vector3 walkPath(Vector3 position, const std::vector<Vector3>& corners, std::size_t& next,
                 float dt) {
  // The budget is the distance for this frame, 6 / 60 = 0.1 m, and what a corner leaves over is
  // spent on the next leg: with a corner 0.04 m away, 0.06 m remains. The index next is the
  // caller's and lasts between frames; past the last corner, or with no corners, the position
  // stays as it is.
  float budget = kWalkSpeed * dt;
  while (next < corners.size() && budget > 0) {
    const Vector3 to = corners[next] - position;
    const float distance = to.magnitude();
    // Equality counts as arrival, which also takes in a distance of 0 and keeps the division below
    // from ever seeing it.
    if (distance <= budget) {
      position = corners[next];
      budget -= distance;
      ++next;
    } else {
      position = position + to * (budget / distance);
      budget = 0;
    }
  }
  return position;
}

float yawToward(Vector3 from, Vector3 to) {
  // x comes before z so that 0 degrees faces +z and 90 faces +x. Equal points give 0.
  return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg;
}

// The think loop's soldier as an engine object: its record in the roster, a routine that thinks
// every 0.3 s and an Update that turns and walks.
class ThinkingSoldier final : public engine::shooter::SoldierState {
 public:
  // Has to be set before Start, since the routine waits on it once at its beginning.
  float firstThink = 0;

  void Start() override {
    SoldierState::Start();
    StartCoroutine(think());
  }
  // Every frame the soldier turns to where its target stands now, but walks the path laid at an
  // earlier think. Without a target the yaw is kept.
  void Update() override {
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    Vector3 position = t.position();
    if (const GameObject* goal = target.get()) {
      const float yaw = yawToward(position, goal->transform().position());
      yaw_ = engine::Mathf::LerpAngle(yaw_, yaw, kTurnRate * dt);
    }
    position = walkPath(position, path_.corners, nextCorner_, dt);
    t.setPositionAndRotation(position, engine::Quaternion::Euler(0, yaw_, 0));
  }

 private:
  // One pass per think: the roster's search sets target, then a ray and a path are asked for. When
  // there is no target, the old path and corner are kept and Update walks on along them.
  engine::Routine think() {
    co_await engine::WaitForSeconds{firstThink};
    for (;;) {
      const Vector3 position = transform().position();
      RosterComponent->findClosestTarget(gameObject(), *this, position, kSightRange, factionNum);
      if (const GameObject* goal = target.get()) {
        const Vector3 eye = position + Vector3::up() * kEyeHeight;
        // Both ends are raised by the eye height. Two soldiers on the same spot give a length of
        // 0, which must not reach the division in the ray's direction.
        const Vector3 to = goal->transform().position() + Vector3::up() * kEyeHeight - eye;
        const float distance = to.magnitude();
        if (distance > 0) {
          engine::physics::PhysicsWorld::current().raycastAll(
              eye, to / distance, distance, engine::physics::LayerMask::everything(), hits_);
        }
        engine::NavSystem::current()->mesh()->calculatePath(position, goal->transform().position(),
                                                            path_);
        nextCorner_ = 0;
      }
      co_await engine::WaitForSeconds{kThinkInterval};
    }
  }

  std::vector<engine::physics::RaycastHit> hits_;
  engine::NavMeshPath path_;
  std::size_t nextCorner_ = 0;
  float yaw_ = 0;
};

// The engine with physics and navigation on the yard, and the player at the origin.
class Yard {
 public:
  // Order matters: physics and navigation are installed before the scene's colliders and sources
  // are made, and the roster exists before any soldier does.
  Yard() {
    engine::Log::setEcho(false);
    engine::NavSettings settings;
    settings.cacheDir = cache_.path();
    settings.crowd.maxAgents = 1100;
    physics_ = engine::physics::installPhysics(engine_);
    nav_ = engine::installNavigation(engine_, settings);
    scene_ = &engine_.scenes().replaceWithEmpty("Yard");
    buildYard(*scene_);
    scene_->createRoot(engine::shooter::NpcRoster::kManagerName)
        .addComponent<engine::shooter::NpcRoster>();
    player_ = &scene_->createRoot("Player");
  }
  ~Yard() {
    // Members die in reverse order, so without this body navigation and physics would be gone
    // while the engine still held the scene. Unloading first lets the components leave while both
    // systems exist.
    engine_.scenes().unloadAll();
    nav_.reset();
    physics_.reset();
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return *scene_; }
  GameObject& player() { return *player_; }

 private:
  bench::TempFolder cache_{"soldierbench"};
  Engine engine_;
  std::unique_ptr<engine::physics::PhysicsWorld> physics_;
  std::unique_ptr<engine::NavSystem> nav_;
  Scene* scene_ = nullptr;
  GameObject* player_ = nullptr;
};

void report(benchmark::State& state, const char* what, int count, double seconds, int frames) {
  // For example, 0.6 s over 600 frames is 1,000 us per frame, and with 1,000 soldiers 1,000 ns per
  // soldier-frame.
  const double perFrame = seconds / frames * 1e6;
  state.counters["us_per_frame"] = perFrame;
  state.counters["ns_per_soldier_frame"] = perFrame * 1000 / count;
  std::printf("%-22s %5d soldiers: %9.1f us per frame, %7.1f ns per soldier-frame\n", what, count,
              perFrame, perFrame * 1000 / count);
}

void BM_ThinkLoopOnEngineObjects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Yard yard;
  Lcg random(3);
  for (int i = 0; i < count; ++i) {
    GameObject& object = yard.scene().createRoot("Soldier");
    object.transform().setPosition(openPoint(random, -98, 98, -98, 98));
    auto& soldier = object.addComponent<ThinkingSoldier>();
    soldier.factionNum = 1 + i % 3;
    // 0.3 s is 18 frames, so the first thinks are spread over 18 slots: soldier 9 starts at 0.15
    // s. With 1,000 soldiers about 56 think in a frame instead of all at once.
    soldier.firstThink = kThinkInterval * static_cast<float>(i % 18) / 18.0f;
    soldier.setPlayer(&yard.player());
  }
  // One second untimed: the latest first think comes at about 0.28 s, so every soldier is under
  // way when the timing starts.
  for (int f = 0; f < 60; ++f) {
    yard.engine().frame(kFrame);
  }
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      yard.engine().frame(kFrame);
    }
    total += bench::secondsSince(start);
  }
  report(state, "think loop, objects", count, total / static_cast<double>(state.iterations()),
         kFrames);
}
BENCHMARK(BM_ThinkLoopOnEngineObjects)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same loop as plain C++ over flat arrays, with the same physics and navigation queries.
void BM_ThinkLoopOnFlatArrays(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Yard yard;
  Lcg random(3);
  std::vector<Vector3> position(static_cast<std::size_t>(count));
  std::vector<float> yaw(position.size(), 0);
  std::vector<int> faction(position.size());
  std::vector<int> target(position.size(), -1);
  std::vector<float> nextThink(position.size());
  std::vector<engine::NavMeshPath> path(position.size());
  std::vector<std::size_t> nextCorner(position.size(), 0);
  std::vector<engine::physics::RaycastHit> hits;
  for (std::size_t i = 0; i < position.size(); ++i) {
    position[i] = openPoint(random, -98, 98, -98, 98);
    faction[i] = 1 + static_cast<int>(i % 3);
    nextThink[i] = kThinkInterval * static_cast<float>(i % 18) / 18.0f;
  }
  // An entry of target is an index into position, -1 for none, or this value for the player, who
  // is not in the arrays and stands at the origin.
  constexpr int kPlayer = -2;
  const engine::NavMesh& mesh = *engine::NavSystem::current()->mesh();
  engine::physics::PhysicsWorld& world = engine::physics::PhysicsWorld::current();
  float now = 0;
  auto step = [&] {
    now += kFrame;
    for (std::size_t i = 0; i < position.size(); ++i) {
      if (now >= nextThink[i]) {
        // Added to the due time, not to now, so the soldier keeps its place in the stagger when a
        // frame lands late.
        nextThink[i] += kThinkInterval;
        // Distances are compared squared, so the limit starts at 30 * 30 = 900 and no root is
        // needed. The distance test comes before the faction test, which then runs only for a
        // closer candidate.
        float best = kSightRange * kSightRange;
        int found = -1;
        for (std::size_t j = 0; j < position.size(); ++j) {
          const float d = (position[j] - position[i]).sqrMagnitude();
          if (d < best && j != i &&
              engine::shooter::NpcRoster::acceptsFaction(faction[i], faction[j])) {
            best = d;
            found = static_cast<int>(j);
          }
        }
        // With the player at the origin, the squared length of the position is the squared
        // distance to the player. Faction 1 does not target the player; for the others the player
        // wins only when closer than the best soldier.
        if (faction[i] != 1 && position[i].sqrMagnitude() < best) {
          found = kPlayer;
        }
        // A think that finds nobody leaves the old target and path in place.
        if (found != -1) {
          target[i] = found;
          const Vector3 goal =
              found == kPlayer ? Vector3{} : position[static_cast<std::size_t>(found)];
          const Vector3 eye = position[i] + Vector3::up() * kEyeHeight;
          const Vector3 to = goal + Vector3::up() * kEyeHeight - eye;
          const float distance = to.magnitude();
          if (distance > 0) {
            world.raycastAll(eye, to / distance, distance, engine::physics::LayerMask::everything(),
                             hits);
          }
          mesh.calculatePath(position[i], goal, path[i]);
          nextCorner[i] = 0;
        }
      }
      if (target[i] != -1) {
        const Vector3 goal =
            target[i] == kPlayer ? Vector3{} : position[static_cast<std::size_t>(target[i])];
        yaw[i] = engine::Mathf::LerpAngle(yaw[i], yawToward(position[i], goal), kTurnRate * kFrame);
      }
      position[i] = walkPath(position[i], path[i].corners, nextCorner[i], kFrame);
    }
  };
  for (int f = 0; f < 60; ++f) {
    step();
  }
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      step();
    }
    total += bench::secondsSince(start);
  }
  // Nothing else uses the final yaw values, so this keeps the compiler from dropping the turning.
  benchmark::DoNotOptimize(yaw.data());
  report(state, "think loop, flat", count, total / static_cast<double>(state.iterations()),
         kFrames);
}
BENCHMARK(BM_ThinkLoopOnFlatArrays)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Notes the time and the allocation count where it stands in a frame stage.
class Marker final : public FrameSystem {
 public:
  // Keeps only the latest pass. Physics can run several steps in a frame, so PhysicsClock adds up
  // its spans step by step instead of reading one pair of markers at the end.
  void runStage(FrameStage) override {
    at = Clock::now();
    allocationsAt = bench::heapAllocations();
  }
  Clock::time_point at;
  std::uint64_t allocationsAt = 0;
};

// Physics is stepped at fixed steps: its time is gathered between a marker before and one after.
class PhysicsClock final : public FrameSystem {
 public:
  explicit PhysicsClock(const Marker& start) : start_(start) {}
  void runStage(FrameStage) override { seconds += bench::secondsSince(start_.at); }
  double seconds = 0;

 private:
  const Marker& start_;
};

// Places just before and just after a system's own, for the markers that time it.
engine::SystemOrder before(engine::SystemOrder order) {
  return static_cast<engine::SystemOrder>(static_cast<int>(order) - 1);
}
engine::SystemOrder after(engine::SystemOrder order) {
  return static_cast<engine::SystemOrder>(static_cast<int>(order) + 1);
}

// The real game's brain: AI soldiers from the shipped prefab on the yard, with markers around the
// physics stage and the crowd so that each share of a frame is timed on its own.
void BM_RealBrain(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::TempFolder cache{"soldierbench"};
  engine::Log::setEcho(false);
  game::PlayerStats::playerIsDead = false;
  Engine engine;
  engine::JsonSceneSource source(std::filesystem::path(COMMANDO_SOURCE_DIR) / "data");
  engine::PrefabLibrary::setCurrent(&source.prefabs());
  Marker inputEnd;
  Marker physicsStart;
  // Opens the span counted as the brain's; crowdStart closes it and opens the crowd's, which
  // crowdEnd closes.
  engine.addSystem(FrameStage::Input, after(engine::SystemOrder::AdService), inputEnd);
  engine.addSystem(FrameStage::Physics, before(engine::SystemOrder::PhysicsStep), physicsStart);
  auto physics = engine::physics::installPhysics(engine);
  PhysicsClock physicsClock(physicsStart);
  engine.addSystem(FrameStage::Physics, after(engine::SystemOrder::PhysicsStep), physicsClock);
  Marker crowdStart;
  engine.addSystem(FrameStage::Animation, before(engine::SystemOrder::NavigationAgents),
                   crowdStart);
  engine::NavSettings settings;
  settings.cacheDir = cache.path();
  settings.crowd.maxAgents = 1100;
  auto nav = engine::installNavigation(engine, settings);
  Marker crowdEnd;
  engine.addSystem(FrameStage::Animation, after(engine::SystemOrder::NavigationAgents), crowdEnd);
  app::registerEngineModules(engine);
  game::registerEnemiesComponents();

  Scene& scene = engine.scenes().replaceWithEmpty("Yard");
  buildYard(scene);
  scene.createRoot(engine::shooter::NpcRoster::kManagerName)
      .addComponent<engine::shooter::NpcRoster>();
  Lcg random(5);
  // Soldiers are made under an inactive parent so that they do not start before faction, watch and
  // hit points are set. Moving each to the root then makes it live, and this has to happen before
  // the nursery is destroyed, or they would go with it.
  GameObject& nursery = scene.createRoot("Nursery");
  nursery.setActive(false);
  // Two fronts 30 m apart across the yard's width; each soldier faces the other side.
  const int perSide = count / 2;
  for (int i = 0; i < count; ++i) {
    const bool first = i < perSide;
    const float z = first ? -15.0f : 15.0f;
    GameObject* made =
        engine::PrefabLibrary::current()->instantiate("Soldier", &nursery.transform());
    made->transform().setPositionAndRotation(
        openPoint(random, -95, 95, z - 5, z + 5),
        engine::Quaternion::Euler(0, first ? 0.0f : 180.0f, 0));
    auto* brain = made->getComponent<game::AI>();
    brain->factionNum = first ? 1 : 2;
    brain->standWatch = true;
    // Long fights: the soldiers wear down slowly.
    made->getComponent<engine::shooter::NpcVitals>()->hitPoints = 100000;
    made->transform().setParent(nullptr);
  }
  engine::Destroy(nursery);
  const int warmUp = 240;
  for (int f = 0; f < warmUp; ++f) {
    engine.frame(kFrame);
  }
  double brain = 0;
  double crowd = 0;
  double total = 0;
  std::uint64_t brainAllocations = 0;
  std::uint64_t frameAllocations = 0;
  // This clock has been adding since the first warm-up frame, while the other totals start here.
  physicsClock.seconds = 0;
  int frames = 0;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      const std::uint64_t before = bench::heapAllocations();
      const auto start = Clock::now();
      engine.frame(kFrame);
      total += bench::secondsSince(start);
      // Starts, physics, Update, timed calls and routines run between the input stage and the
      // crowd; the physics steps are taken out below.
      brain += std::chrono::duration<double>(crowdStart.at - inputEnd.at).count();
      crowd += std::chrono::duration<double>(crowdEnd.at - crowdStart.at).count();
      // Covers the whole span from input to crowd, the physics steps included.
      brainAllocations += crowdStart.allocationsAt - inputEnd.allocationsAt;
      frameAllocations += bench::heapAllocations() - before;
      ++frames;
    }
  }
  const double physicsSeconds = physicsClock.seconds;
  // The physics stage lies inside the brain's span: a span of 5 ms with 2 ms of physics leaves 3
  // ms for the brain.
  brain -= physicsSeconds;
  const double n = frames;
  state.counters["total_ms"] = total / n * 1e3;
  state.counters["brain_ms"] = brain / n * 1e3;
  state.counters["crowd_ms"] = crowd / n * 1e3;
  state.counters["physics_ms"] = physicsSeconds / n * 1e3;
  state.counters["brain_allocs_per_frame"] = static_cast<double>(brainAllocations) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / n;
  // The soldiers were moved to the root, so looking over the roots finds them; the count tells how
  // many hold a target after the last frame.
  int engaged = 0;
  for (const auto& root : engine.scenes().activeScene().roots()) {
    if (const auto* soldier = root->getComponent<game::AI>();
        soldier != nullptr && soldier->target) {
      ++engaged;
    }
  }
  std::printf(
      "real brain %5d soldiers (%d engaged): %7.3f ms per frame in all; brain %6.3f ms, crowd "
      "%6.3f ms, physics %6.3f ms; allocations per frame: %.2f in the brain, %.2f in all\n",
      count, engaged, total / n * 1e3, brain / n * 1e3, crowd / n * 1e3, physicsSeconds / n * 1e3,
      static_cast<double>(brainAllocations) / n, static_cast<double>(frameAllocations) / n);
  // The scene goes while physics and navigation still exist, and the library pointer is cleared
  // before source, which holds the library, is destroyed.
  engine.scenes().unloadAll();
  engine::PrefabLibrary::setCurrent(nullptr);
}
BENCHMARK(BM_RealBrain)->Arg(16)->Arg(128)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
